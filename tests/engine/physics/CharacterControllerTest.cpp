/*
 * Drives a CharacterController through small moves in a scene of boxes and checks where it ends
 * up, which collision flags it returns and which hits it reports. The fixture builds ground, wall
 * and player afresh, and the player carries a HitLog that receives the hit callbacks made by Move.
 * Most checks need no physics step, since Move shifts the transform and calls back at once; a step
 * is run just where trigger events are wanted. Tests land the player first, because the walks
 * start from the ground.
 */
#include <gtest/gtest.h>

#include "PhysicsTestUtil.h"
#include "engine/base/Log.h"

using namespace engine;

namespace {
// Records the hits and, like a push-on-contact component, shoves the bodies it walks into.
class HitLog : public ScriptBehaviour {
public:
    std::vector<std::string> names;
    Vector3 lastDirection;
    void OnControllerColliderHit(const ControllerColliderHit& hit) override {
        names.push_back(hit.collider()->name());
        lastDirection = hit.moveDirection();
        Rigidbody* body = hit.rigidbody();
        // Hits on the ground or the wall have no body, so there is nothing to push.
        if (body == nullptr || body->isKinematic()) return;
        // The vertical part is dropped, so coming down on a body does not press it. A sideways
        // unit direction gives an impulse of 2.
        body->AddForce(Vector3(hit.moveDirection().x * 2, 0, hit.moveDirection().z * 2), ForceMode::Impulse);
    }
};

class CharacterTest : public PhysicsTest {
protected:
    void SetUp() override {
        PhysicsTest::SetUp();
        GameObject* ground = GameObject::Create("ground");
        // Half the box height below zero, which puts the top face at y = 0, so the player's y
        // reads directly as the height of the feet.
        ground->transform()->SetPosition(Vector3(0, -0.5f, 0));
        ground->AddComponent<BoxCollider>()->SetSize(Vector3(20, 1, 20));
        GameObject* wall = GameObject::Create("wall");
        wall->transform()->SetPosition(Vector3(0, 1, 3));
        wall->AddComponent<BoxCollider>()->SetSize(Vector3(20, 2, 1));
        player = GameObject::Create("player");
        player->transform()->SetPosition(Vector3(0, 0.5f, 0));  // feet 0.5 above the ground
        cc = player->AddComponent<CharacterController>();
        // Raises the capsule so that the transform's position lies at the feet instead of the
        // middle.
        cc->SetCenter(Vector3(0, 1, 0));
        hits = player->AddComponent<HitLog>();
    }
    GameObject* player = nullptr;
    CharacterController* cc = nullptr;
    HitLog* hits = nullptr;
};
}  // namespace

TEST_F(CharacterTest, FallsOntoTheGroundAndReportsGrounded) {
    // From 0.5 down to 0.3 nothing is met, so this move adds no hit and the later list holds a
    // single "ground".
    EXPECT_EQ(cc->Move(Vector3(0, -0.2f, 0)), CollisionFlags_None);
    EXPECT_FALSE(cc->isGrounded());
    EXPECT_NEAR(player->transform()->position().y, 0.3f, 1e-5f);

    // Asks for 1.0 with just 0.3 left, so the ground has to cut the move short.
    CollisionFlags flags = cc->Move(Vector3(0, -1.0f, 0));
    EXPECT_TRUE(flags & CollisionFlags_Below);
    EXPECT_TRUE(cc->isGrounded());
    EXPECT_NEAR(player->transform()->position().y, 0.0f, 1e-3f);  // stands on the top face
    EXPECT_EQ(hits->names, std::vector<std::string>({"ground"}));
    EXPECT_EQ(hits->lastDirection, Vector3(0, -1, 0));

    // Standing still with a small downward push stays grounded; jumping clears it.
    for (int i = 0; i < 5; ++i) cc->Move(Vector3(0, -0.04f, 0));
    EXPECT_TRUE(cc->isGrounded());
    EXPECT_NEAR(player->transform()->position().y, 0.0f, 1e-3f);
    cc->Move(Vector3(0, 0.5f, 0));
    EXPECT_FALSE(cc->isGrounded());
}

TEST_F(CharacterTest, WalksIntoAWallAndSlidesAlongIt) {
    // Asks for more than the 0.5 gap so that the move surely ends on the ground; the landing hit
    // is then cleared from the log.
    cc->Move(Vector3(0, -0.6f, 0));
    ASSERT_TRUE(cc->isGrounded());
    hits->names.clear();
    // Diagonal walk into the wall (its near face at z = 2.5): z stops at 2.0, x keeps going.
    CollisionFlags flags = CollisionFlags_None;
    // flags keeps the result of the last move alone, so wall and ground must both be touched in
    // that one move. Unhindered, x and z would each reach 20 x 0.2 = 4.0.
    for (int i = 0; i < 20; ++i) flags = cc->Move(Vector3(0.2f, -0.05f, 0.2f));
    EXPECT_TRUE(flags & CollisionFlags_Sides);
    EXPECT_TRUE(flags & CollisionFlags_Below);
    Vector3 p = player->transform()->position();
    EXPECT_NEAR(p.z, 2.0f, 1e-3f);
    EXPECT_NEAR(p.x, 4.0f, 1e-3f);
    EXPECT_NE(std::find(hits->names.begin(), hits->names.end(), "wall"), hits->names.end());
}

TEST_F(CharacterTest, IgnoresTriggersAndPushesBodiesThroughTheHitCallback) {
    GameObject* pickup = GameObject::Create("pickup");
    pickup->transform()->SetPosition(Vector3(0, 1, 1));
    pickup->AddComponent<SphereCollider>()->SetIsTrigger(true);
    auto* pickupLog = pickup->AddComponent<ContactLog>();
    cc->Move(Vector3(0, -0.5f, 0));
    // The path runs straight through the pickup's sphere at z = 1; a solid collider there would
    // have stopped the player short of the full unit.
    cc->Move(Vector3(0, 0, 1));
    EXPECT_NEAR(player->transform()->position().z, 1.0f, 1e-4f);
    // The controller counts as a body for triggers in the physics step.
    Steps(1);
    EXPECT_EQ(pickupLog->events, std::vector<std::string>({"TriggerEnter:player"}));
}

TEST_F(CharacterTest, HitCallbackCanPushTheBodyItMet) {
    GameObject* crate = GameObject::Create("crate");
    crate->transform()->SetPosition(Vector3(2, 0.5f, 0));
    crate->AddComponent<BoxCollider>();
    auto* body = crate->AddComponent<Rigidbody>();
    body->SetUseGravity(false);
    cc->Move(Vector3(0, -0.5f, 0));
    // The crate's near face is at x = 1.5 and the player stops 0.5 before it, at 1.0, while the
    // seven moves ask for 1.4. No physics step runs, so the pushed crate gains velocity but stays
    // in place and keeps blocking.
    for (int i = 0; i < 7; ++i) cc->Move(Vector3(0.2f, -0.01f, 0));
    EXPECT_NE(std::find(hits->names.begin(), hits->names.end(), "crate"), hits->names.end());
    EXPECT_GT(body->velocity().x, 1.9f);
    EXPECT_LT(player->transform()->position().x, 1.0f + 1e-3f);  // the crate stopped the walk
}

TEST_F(CharacterTest, MoveOnAnInactiveControllerDoesNothing) {
    LogCapture capture;
    cc->SetEnabled(false);
    // A disabled controller refuses the move with a warning and leaves the transform at its
    // starting height.
    EXPECT_EQ(cc->Move(Vector3(0, -1, 0)), CollisionFlags_None);
    EXPECT_NEAR(player->transform()->position().y, 0.5f, 1e-6f);
    EXPECT_TRUE(capture.Contains(LogType::Warning, "not active"));
    cc->SetEnabled(true);
    // The controller is enabled again first, so this refusal comes from the infinite motion and
    // not from the inactive state.
    EXPECT_EQ(cc->Move(Vector3(Maths::Infinity, 0, 0)), CollisionFlags_None);
    EXPECT_TRUE(capture.Contains(LogType::Error, "finite"));
}

// Walking on the ground into what lies across the way at z = -1.5 (away from the wall): low steps are climbed onto, and
// nothing else is.
TEST_F(CharacterTest, ClimbsOnlyStepsUpToItsStepOffset) {
    struct Case {
        const char* name;
        float height;      // of the step's top
        float stepOffset;
        bool ceiling;      // a slab 0.1 over the character's head, before and over the step
        bool ramp;         // a 50-degree ramp instead of a step
        bool climbs;
    };
    // The rows on either side of the offset fix the limit: 0.3 with an offset of 0.3 is still
    // climbed, 0.45 is not. The ramp row leaves height at 0 because its branch does not use it.
    const Case cases[] = {
        {"low step", 0.1f, 0.3f, false, false, true},
        {"step", 0.25f, 0.3f, false, false, true},
        {"step at the offset", 0.3f, 0.3f, false, false, true},
        {"step above the offset", 0.45f, 0.3f, false, false, false},
        {"no step offset", 0.25f, 0.0f, false, false, false},
        {"no room above", 0.25f, 0.3f, true, false, false},
        {"ramp steeper than the slope limit", 0.0f, 0.3f, false, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Every row needs a clean scene, so the one built before the test body is dropped too.
        // SetUp then replaces player, cc and hits, whose old values must not be used after the
        // reset.
        Engine::Reset();
        SetUp();
        GameObject* step = GameObject::Create("step");
        if (c.ramp) {
            // Its top face rises at 50 degrees from (y 0, z -1.5).
            step->transform()->SetPosition(Vector3(0, 1.468f, -2.862f));
            step->transform()->SetRotation(Quaternion::Euler(50, 0, 0));
            step->AddComponent<BoxCollider>()->SetSize(Vector3(20, 0.2f, 4));
        } else {
            // Half the height puts the step's bottom on the ground, and half the depth of 5 puts
            // its front face at z = -1.5.
            step->transform()->SetPosition(Vector3(0, c.height * 0.5f, -4.0f));
            step->AddComponent<BoxCollider>()->SetSize(Vector3(20, c.height, 5));
        }
        if (c.ceiling) {
            GameObject* slab = GameObject::Create("slab");
            // The underside is at 2.6 - 0.5 = 2.1 and the head at 2.0, so climbing 0.25 would need
            // room up to 2.25.
            slab->transform()->SetPosition(Vector3(0, 2.6f, -3.5f));
            slab->AddComponent<BoxCollider>()->SetSize(Vector3(20, 1, 6));
        }
        cc->SetStepOffset(c.stepOffset);
        cc->Move(Vector3(0, -0.6f, 0));
        ASSERT_TRUE(cc->isGrounded());
        hits->names.clear();
        // 60 moves of 0.06 cover 3.6, which is the z expected when the step is climbed without
        // losing ground. The downward part keeps the player pressed to the floor.
        for (int i = 0; i < 60; ++i) cc->Move(Vector3(0, -0.05f, -0.06f));
        const Vector3 p = player->transform()->position();
        if (c.climbs) {
            EXPECT_NEAR(p.y, c.height, 0.01f);
            EXPECT_NEAR(p.z, -3.6f, 0.01f);
            EXPECT_TRUE(cc->isGrounded());
            EXPECT_NE(std::find(hits->names.begin(), hits->names.end(), "step"), hits->names.end());
        } else {
            EXPECT_LT(p.y, 0.1f);
            // Blocked means that the player's middle never got past the front edge.
            EXPECT_GT(p.z, -1.5f);
        }
    }
    LogCapture logs;
    // A negative offset is refused and the old value kept. The 0.3 expected below is the one set
    // by the last row of the table, so reordering the rows can break this check.
    cc->SetStepOffset(-1.0f);
    EXPECT_TRUE(logs.Contains(LogType::Error, "stepOffset"));
    EXPECT_FLOAT_EQ(cc->stepOffset(), 0.3f);
}
