/*
 * Checks layer masks and the physics queries against results worked out by hand from simple
 * scenes. Most scenes come from one helper that makes a unit cube, so a face lies 0.5 in front of
 * its centre. Queries run straight after the objects are made or changed, without a step in
 * between; just the last test simulates, to compare contacts with queries. Layer names, the
 * trigger setting and the mesh bounds provider are global, so a test that changes them affects
 * what runs after it until they are reset.
 */
#include <gtest/gtest.h>

#include "PhysicsTestUtil.h"
#include "engine/base/Log.h"

using namespace engine;

namespace {
// The collider keeps its default size of 1 and the object has no body, so the cube is static.
// Expected distances in the tests build on this size.
GameObject* Box(const std::string& name, const Vector3& pos, int layer = 0, bool trigger = false) {
    GameObject* go = GameObject::Create(name);
    go->transform()->SetPosition(pos);
    go->SetLayer(layer);
    go->AddComponent<BoxCollider>()->SetIsTrigger(trigger);
    return go;
}
}  // namespace

TEST_F(PhysicsTest, LayerNamesAndMasks) {
    EXPECT_EQ(LayerMask::NameToLayer("Default"), 0);
    EXPECT_EQ(LayerMask::NameToLayer("Ignore Raycast"), 2);
    // A name nobody has set gives -1, which must not be used as a shift count.
    EXPECT_EQ(LayerMask::NameToLayer("Ground"), -1);
    LayerMask::SetLayerName(8, "Ground");
    LayerMask::SetLayerName(9, "Player");
    EXPECT_EQ(LayerMask::GetMask({"Ground", "Player"}), (1 << 8) | (1 << 9));
    EXPECT_EQ(LayerMask::LayerToName(9), "Player");
    EXPECT_TRUE(LayerMask(LayerMask::GetMask({"Ground"})).Contains(8));
    // All bits of -1 are set, yet layer 32 is not contained: the range 0..31 is checked as well as
    // the bit.
    EXPECT_FALSE(LayerMask(-1).Contains(32));

    LogCapture capture;
    // An unknown name costs a warning and adds no bit; the known names in the list still count.
    EXPECT_EQ(LayerMask::GetMask({"Ground", "Nope"}), 1 << 8);
    EXPECT_TRUE(capture.Contains(LogType::Warning, "Nope"));
    LayerMask::SetLayerName(40, "Bad");
    EXPECT_TRUE(capture.Contains(LogType::Error, "outside 0..31"));

    Engine::Reset();
    // A reset drops names set by a test, so they do not leak into the next one.
    EXPECT_EQ(LayerMask::NameToLayer("Ground"), -1);
}

TEST_F(PhysicsTest, RaycastTakesTheNearestColliderTheMaskAndTriggerRuleAllow) {
    Box("near", Vector3(0, 0, 5), 8);
    Box("trigger", Vector3(0, 0, 3), 0, true);
    Box("ignored", Vector3(0, 0, 2), 2);  // "Ignore Raycast"
    Box("far", Vector3(0, 0, 9), 0);
    const Vector3 o(0, 0, 0), fwd(0, 0, 1);
    struct Case {
        const char* name;
        int mask;
        QueryTriggerInteraction q;
        float maxDistance;
        const char* expect;  // null: no hit
        float distance;
    };
    // Each distance is the centre's z minus 0.5, as 5 - 0.5 = 4.5 for "near". The default mask
    // passes over "ignored" although it is closest; ~(1 << 8) includes layer 2 and so brings it
    // back. A limit of 8 ends before the face of "far" at 8.5.
    const Case cases[] = {
        {"default mask sees triggers", Physics::DefaultRaycastLayers, QueryTriggerInteraction::UseGlobal, 100, "trigger", 2.5f},
        {"triggers ignored", Physics::DefaultRaycastLayers, QueryTriggerInteraction::Ignore, 100, "near", 4.5f},
        {"layer 8 left out", ~(1 << 8), QueryTriggerInteraction::Ignore, 100, "ignored", 1.5f},
        {"only layer 0", 1, QueryTriggerInteraction::Ignore, 100, "far", 8.5f},
        {"too short", 1, QueryTriggerInteraction::Ignore, 8.0f, nullptr, 0},
        {"empty mask", 0, QueryTriggerInteraction::Collide, 100, nullptr, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RaycastHit hit;
        bool got = Physics::Raycast(o, fwd, hit, c.maxDistance, c.mask, c.q);
        // Stops the test on a mismatch, because the hit is read below just when there is one.
        ASSERT_EQ(got, c.expect != nullptr);
        if (!got) continue;
        EXPECT_EQ(hit.collider()->name(), c.expect);
        EXPECT_NEAR(hit.distance(), c.distance, 1e-4f);
        EXPECT_EQ(hit.point(), Vector3(0, 0, c.distance));
        EXPECT_EQ(hit.normal(), Vector3(0, 0, -1));
    }
    // Calls that name no trigger rule follow this global setting, so the same ray now passes
    // "trigger" and lands on "near".
    Physics::SetQueriesHitTriggers(false);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Ray(o, fwd), hit));
    EXPECT_EQ(hit.collider()->name(), "near");

    auto all = Physics::RaycastAll(Ray(o, fwd), 100, Physics::AllLayers, QueryTriggerInteraction::Collide);
    std::vector<std::string> names;
    for (const auto& h : all) names.push_back(h.collider()->name());
    // Compared without sorting: the hits must come nearest first, here at 1.5, 2.5, 4.5 and 8.5.
    EXPECT_EQ(names, std::vector<std::string>({"ignored", "trigger", "near", "far"}));
}

TEST_F(PhysicsTest, CastsSkipCollidersAroundTheStartAndSeeRotatedShapes) {
    Box("around", Vector3(0, 0, 0));
    GameObject* ball = GameObject::Create("ball");
    ball->transform()->SetPosition(Vector3(0, 0, 10));
    ball->transform()->SetLocalScale(Vector3(2, 2, 2));
    ball->AddComponent<SphereCollider>();  // radius 1 in the world
    GameObject* slab = Box("slab", Vector3(5, 0, 0));
    slab->transform()->SetEulerAngles(Vector3(0, 45, 0));

    RaycastHit hit;
    // The ray starts in the middle of "around", which is therefore not hit. The ball's surface is
    // at 10 - 1 = 9.
    ASSERT_TRUE(Physics::Raycast(Vector3::Zero(), Vector3(0, 0, 1), hit));
    EXPECT_EQ(hit.collider()->name(), "ball");
    EXPECT_NEAR(hit.distance(), 9.0f, 1e-4f);

    // The turned cube shows an edge: half its diagonal in front of its centre.
    ASSERT_TRUE(Physics::Raycast(Vector3(0, 0, 0), Vector3(1, 0, 0), hit));
    EXPECT_EQ(hit.collider()->name(), "slab");
    // The half diagonal of a unit square is about 0.707, which gives about 4.293. An unturned box
    // would give 4.5.
    EXPECT_NEAR(hit.distance(), 5.0f - std::sqrt(0.5f), 1e-3f);

    // A sphere of 0.5 swept towards the ball stops 0.5 earlier; towards the cube face-on 0.5 earlier too.
    ASSERT_TRUE(Physics::SphereCast(Vector3(0, 0, 3), 0.5f, Vector3(0, 0, 1), hit));
    EXPECT_EQ(hit.collider()->name(), "ball");
    EXPECT_NEAR(hit.distance(), 5.5f, 1e-3f);
    EXPECT_EQ(hit.point(), Vector3(0, 0, 9));
    // From y = 3 down to the top face at 0.5, less the radius: 3 - 0.5 - 0.5 = 2.
    ASSERT_TRUE(Physics::SphereCast(Vector3(0, 3, 0), 0.5f, Vector3(0, -1, 0), hit));
    EXPECT_EQ(hit.collider()->name(), "around");
    EXPECT_NEAR(hit.distance(), 2.0f, 1e-3f);
    EXPECT_EQ(hit.normal(), Vector3(0, 1, 0));
    // Passing the cube's corner diagonally within the radius still touches it.
    ASSERT_TRUE(Physics::SphereCast(Vector3(0.8f, 0.8f, -5), 0.5f, Vector3(0, 0, 1), hit, 8));
    EXPECT_EQ(hit.collider()->name(), "around");
    EXPECT_FALSE(Physics::SphereCast(Vector3(0.9f, 0.9f, -5), 0.5f, Vector3(0, 0, 1), hit, 8));
}

TEST_F(PhysicsTest, OverlapAndCheckSphereFollowMasksAndTriggers) {
    LayerMask::SetLayerName(8, "Ground");
    Box("ground", Vector3(0, -0.5f, 0), 8);
    Box("pickup", Vector3(0, 0.5f, 0), 0, true);
    const int ground = LayerMask::GetMask({"Ground"});

    // A grounded check: a small sphere at the feet, triggers ignored.
    EXPECT_TRUE(Physics::CheckSphere(Vector3(0, 0.1f, 0), 0.2f, ground, QueryTriggerInteraction::Ignore));
    EXPECT_FALSE(Physics::CheckSphere(Vector3(0, 0.3f, 0), 0.2f, ground, QueryTriggerInteraction::Ignore));
    // Mask 1 is layer 0 alone, which leaves the pickup. It is a trigger, so the answer depends on
    // the trigger rule.
    EXPECT_FALSE(Physics::CheckSphere(Vector3(0, 0.1f, 0), 0.2f, 1, QueryTriggerInteraction::Ignore));
    EXPECT_TRUE(Physics::CheckSphere(Vector3(0, 0.1f, 0), 0.2f, 1, QueryTriggerInteraction::Collide));

    auto hits = Physics::OverlapSphere(Vector3(0, 0, 0), 0.1f);
    ASSERT_EQ(hits.size(), 2u);
    // The order is part of the check: the objects are expected in the order they were made.
    EXPECT_EQ(hits[0]->name(), "ground");
    EXPECT_EQ(hits[1]->name(), "pickup");
    EXPECT_TRUE(Physics::OverlapSphere(Vector3(5, 0, 0), 1.0f).empty());
    // The box covers y from 0.9 to 1.5, so it meets the pickup, which ends at 1, and not the
    // ground.
    EXPECT_EQ(Physics::OverlapBox(Vector3(0, 1.2f, 0), Vector3(0.3f, 0.3f, 0.3f)).size(), 1u);
    // Both ends lie outside the boxes; just the middle of the capsule passes through the pickup.
    EXPECT_TRUE(Physics::CheckCapsule(Vector3(-3, 0.5f, 0), Vector3(3, 0.5f, 0), 0.1f));

    // A disabled collider is gone for queries.
    GameObject::Find("ground")->GetComponent<BoxCollider>()->SetEnabled(false);
    EXPECT_FALSE(Physics::CheckSphere(Vector3(0, 0.1f, 0), 0.2f, ground));

    LogCapture capture;
    // Four queries that cannot be answered find nothing. Together they log exactly three errors,
    // so one of them is refused without an error.
    EXPECT_FALSE(Physics::CheckSphere(Vector3(0, 0, 0), -1.0f));
    EXPECT_TRUE(Physics::OverlapSphere(Vector3(0, 0, 0), Maths::Infinity).empty());
    EXPECT_FALSE(Physics::Raycast(Vector3(Maths::Infinity, 0, 0), Vector3(0, 0, 1)));
    EXPECT_FALSE(Physics::Raycast(Vector3(0, 0, -5), Vector3::Zero()));
    EXPECT_EQ(capture.Count(LogType::Error), 3u);
}

TEST_F(PhysicsTest, MeshColliderUsesItsBounds) {
    GameObject* rock = GameObject::Create("rock");
    rock->transform()->SetPosition(Vector3(0, 0, 10));
    auto* mesh = rock->AddComponent<MeshCollider>();
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Vector3::Zero(), Vector3(0, 0, 1), hit));
    EXPECT_NEAR(hit.distance(), 9.5f, 1e-4f);  // unit box without a mesh

    // Installed after the collider exists and after a query has measured it, so the new bounds
    // must replace those already in use. A size of 4 puts the front face at 10 - 2 = 8.
    MeshCollider::SetBoundsProvider([](const GameObject& go) -> std::optional<Bounds> {
        if (go.name() == "rock") return Bounds(Vector3::Zero(), Vector3(4, 4, 4));
        return std::nullopt;
    });
    ASSERT_TRUE(Physics::Raycast(Vector3::Zero(), Vector3(0, 0, 1), hit));
    EXPECT_NEAR(hit.distance(), 8.0f, 1e-4f);
    // Bounds set on the collider win over the provider: the centre moves to z = 9 and the face to
    // 8.5.
    mesh->SetLocalBounds(Bounds(Vector3(0, 0, -1), Vector3(1, 1, 1)));
    ASSERT_TRUE(Physics::Raycast(Vector3::Zero(), Vector3(0, 0, 1), hit));
    EXPECT_NEAR(hit.distance(), 8.5f, 1e-4f);
    // The provider is shared by all mesh colliders, so it is taken out before other tests run.
    MeshCollider::SetBoundsProvider(nullptr);
}

// Boxes that span more grid cells than can be counted (a bounds volume round the whole level, a query
// reaching across it) are met like any other.
TEST_F(PhysicsTest, ShapesAndQueriesOfAnySizeMeetWhatTheyCover) {
    Box("ground", Vector3(0, -0.5f, 0), 0);
    GameObject* level = GameObject::Create("level");
    level->AddComponent<BoxCollider>()->SetSize(Vector3(1e7f, 1e7f, 1e7f));
    level->GetComponent<BoxCollider>()->SetIsTrigger(true);
    // The level reaches 5e6 each way, so this sphere is inside it and far from the ground. The
    // next query, centred on the origin, covers both.
    EXPECT_EQ(Physics::OverlapSphere(Vector3(1e6f, 0, 0), 0.5f).size(), 1u);
    EXPECT_EQ(Physics::OverlapSphere(Vector3::Zero(), 1e7f).size(), 2u);
    // The trigger rule leaves out the level, so the ground alone must make this true.
    EXPECT_TRUE(Physics::CheckBox(Vector3::Zero(), Vector3(1e7f, 1e7f, 1e7f), Quaternion::Identity(), 1,
                                  QueryTriggerInteraction::Ignore));

    // The same meeting through a step: a kinematic sphere deep inside the static trigger must get
    // its enter event.
    GameObject* drill = GameObject::Create("drill");
    drill->transform()->SetPosition(Vector3(1e6f, 0, 0));
    drill->AddComponent<SphereCollider>();
    drill->AddComponent<Rigidbody>()->SetIsKinematic(true);
    auto* log = drill->AddComponent<ContactLog>();
    Physics::Simulate(0.02f);
    EXPECT_EQ(log->events, std::vector<std::string>({"TriggerEnter:level"}));
}
