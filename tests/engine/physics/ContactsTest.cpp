/*
 * Checks which trigger and collision callbacks the physics step sends, to whom and in which step,
 * and how bodies move under gravity, impulses and contact. Tests place colliders, attach
 * ContactLog scripts that collect events as "Kind:otherName" strings, run a number of steps and
 * compare the lists. The helpers build the two usual partners: a box without a body and a
 * kinematic trigger sphere moved by its transform. Where a test loops over cases, it resets the
 * engine first so that no contact carries over.
 */
#include <gtest/gtest.h>

#include "PhysicsTestUtil.h"
#include "engine/base/Log.h"

using namespace engine;

namespace {

// Has no Rigidbody, so it counts as static, and a pair of two such boxes reports nothing. A test
// that wants events needs a body on the other side or adds one here.
GameObject* MakeBox(const std::string& name, const Vector3& pos, bool trigger = false) {
    GameObject* go = GameObject::Create(name);
    go->transform()->SetPosition(pos);
    go->AddComponent<BoxCollider>()->SetIsTrigger(trigger);
    return go;
}

// A kinematic trigger the test moves by its transform, as the game moves its drill.
GameObject* MakeMover(const std::string& name, const Vector3& pos) {
    // The default sphere has radius 0.5, which the distances in the tests below rely on.
    GameObject* go = GameObject::Create(name);
    go->transform()->SetPosition(pos);
    go->AddComponent<SphereCollider>()->SetIsTrigger(true);
    go->AddComponent<Rigidbody>()->SetIsKinematic(true);
    return go;
}

}  // namespace

// The wall spans z = 4.5 to 5.5 and the sphere adds 0.5 on each side. Exact touching counts as
// contact, so both z = 4.0 and z = 6.0 belong to it.
TEST_F(PhysicsTest, KinematicTriggerPassingAStaticColliderEntersStaysAndExitsOnce) {
    GameObject* wall = MakeBox("wall", Vector3(0, 0, 5));
    auto* wallLog = wall->AddComponent<ContactLog>();
    GameObject* drill = MakeMover("drill", Vector3(0, 0, 0));
    auto* drillLog = drill->AddComponent<ContactLog>();

    // 0.5 units per step along z: touching from z = 4 to z = 6.
    std::vector<int> enterSteps;
    // Step n ends at z = 0.5 x (n + 1), so step 7 is the first at 4.0. The 24 steps go on to z =
    // 12, far enough to show that nothing is reported after the exit.
    for (int step = 0; step < 24; ++step) {
        drill->transform()->Translate(Vector3(0, 0, 0.5f));
        // Remembering the size lets the loop below tie new events to the step that sent them.
        size_t before = drillLog->events.size();
        Steps(1);
        for (size_t i = before; i < drillLog->events.size(); ++i)
            if (drillLog->events[i] == "TriggerEnter:wall") enterSteps.push_back(step);
    }
    EXPECT_EQ(enterSteps, std::vector<int>({7}));  // z = 4.0
    EXPECT_EQ(drillLog->Count("TriggerEnter:wall"), 1);
    EXPECT_EQ(drillLog->Count("TriggerStay:wall"), 4);  // z = 4.5 .. 6.0
    EXPECT_EQ(drillLog->Count("TriggerExit:wall"), 1);
    // The wall hears the same sequence as the drill, although it has neither a body nor a trigger
    // of its own.
    EXPECT_EQ(wallLog->events, std::vector<std::string>({"TriggerEnter:drill", "TriggerStay:drill", "TriggerStay:drill",
                                                         "TriggerStay:drill", "TriggerStay:drill", "TriggerExit:drill"}));
}

TEST_F(PhysicsTest, PairsWithoutAnyBodyNeverReport) {
    // The boxes overlap by half and one is a trigger, so the missing body is what keeps the pair
    // quiet.
    GameObject* a = MakeBox("a", Vector3(0, 0, 0), true);
    MakeBox("b", Vector3(0.5f, 0, 0));
    auto* log = a->AddComponent<ContactLog>();
    Steps(3);
    EXPECT_TRUE(log->events.empty());
}

TEST_F(PhysicsTest, EventsReachScriptsOnTheColliderAndOnTheBodyObject) {
    GameObject* body = GameObject::Create("body");
    body->AddComponent<Rigidbody>()->SetIsKinematic(true);
    auto* bodyLog = body->AddComponent<ContactLog>();
    // The collider sits on a child while the Rigidbody is on the parent; one contact must reach
    // the scripts of both objects, once each.
    GameObject* part = GameObject::Create("part", body->transform());
    part->AddComponent<SphereCollider>()->SetIsTrigger(true);
    auto* partLog = part->AddComponent<ContactLog>();
    auto* disabledLog = part->AddComponent<ContactLog>();
    // Disabled before the first step, so it shares the contact with partLog but must receive
    // nothing.
    disabledLog->SetEnabled(false);
    MakeBox("coin", Vector3(0, 0, 0.5f));

    Steps(1);
    EXPECT_EQ(bodyLog->events, std::vector<std::string>({"TriggerEnter:coin"}));
    EXPECT_EQ(partLog->events, std::vector<std::string>({"TriggerEnter:coin"}));
    EXPECT_TRUE(disabledLog->events.empty());
}

// A collider that stops taking part sends no exit and no further callback; coming back while still
// overlapping is a fresh contact.
TEST_F(PhysicsTest, ColliderLeavingMidContactSendsNoExit) {
    enum class How { Disable, Deactivate, Destroy, DestroyImmediate };
    // Each way of leaving starts from the same running contact, one enter and one stay, so that a
    // missing exit is not just a missing contact.
    for (How how : {How::Disable, How::Deactivate, How::Destroy, How::DestroyImmediate}) {
        SCOPED_TRACE(static_cast<int>(how));
        Engine::Reset();
        GameObject* coin = MakeBox("coin", Vector3(0, 0, 0));
        auto* coinCollider = coin->GetComponent<BoxCollider>();
        GameObject* drill = MakeMover("drill", Vector3(0, 0, 0.2f));
        auto* log = drill->AddComponent<ContactLog>();
        Steps(2);
        ASSERT_EQ(log->events, std::vector<std::string>({"TriggerEnter:coin", "TriggerStay:coin"}));
        log->events.clear();

        switch (how) {
            case How::Disable: coinCollider->SetEnabled(false); break;
            case How::Deactivate: coin->SetActive(false); break;
            case How::Destroy: Object::Destroy(coin); break;
            case How::DestroyImmediate: Object::DestroyImmediate(coin); break;
        }
        // A destroy requested between frames takes effect at the end of the next frame, so that frame's
        // step still sees the coin.
        Steps(1);
        if (how == How::Destroy) EXPECT_EQ(log->events, std::vector<std::string>({"TriggerStay:coin"}));
        else EXPECT_TRUE(log->events.empty());
        log->events.clear();
        // More steps follow because an exit might also come late, above all after the delayed
        // destroy.
        Steps(3);
        EXPECT_TRUE(log->events.empty());

        // The destroyed coins are left out, since their pointers may no longer be used.
        if (how == How::Disable || how == How::Deactivate) {
            // Both switches are set whichever was turned off; setting the one that is already on
            // changes nothing.
            coinCollider->SetEnabled(true);
            coin->SetActive(true);
            Steps(1);
            EXPECT_EQ(log->events, std::vector<std::string>({"TriggerEnter:coin"}));
        }
    }
}

// The drill's reaction switches the coin's collider off; the coin's own script must not hear of it then.
class DisableOtherOnEnter : public ScriptBehaviour {
public:
    void OnTriggerEnter(Collider* other) override { other->SetEnabled(false); }
};

TEST_F(PhysicsTest, ColliderDisabledByACallbackGetsNoFurtherCallbacksInThatStep) {
    GameObject* drill = MakeMover("drill", Vector3(0, 0, 0));
    drill->AddComponent<DisableOtherOnEnter>();
    // The coin is made second, so the drill's side is delivered first.
    GameObject* coin = MakeBox("coin", Vector3(0, 0, 0.3f), true);
    auto* coinLog = coin->AddComponent<ContactLog>();
    Steps(3);
    EXPECT_TRUE(coinLog->events.empty());
    // Proves that the drill's callback ran; without it, the empty log could also mean that the two
    // never touched.
    EXPECT_FALSE(coin->GetComponent<BoxCollider>()->enabled());
}

class Thrower : public ScriptBehaviour {
public:
    void OnTriggerEnter(Collider*) override { throw std::runtime_error("boom"); }
};

// An exception from a script must not leave the step. It ends up in the log with the callback and
// class name, and the next script on the same object still gets its event.
TEST_F(PhysicsTest, ThrowingCallbackIsLoggedAndTheOthersStillRun) {
    LogCapture capture;
    GameObject* drill = MakeMover("drill", Vector3(0, 0, 0));
    drill->AddComponent<Thrower>();
    auto* log = drill->AddComponent<ContactLog>();
    MakeBox("rock", Vector3(0, 0, 0.3f));
    Steps(1);
    EXPECT_TRUE(capture.Contains(LogType::Exception, "OnTriggerEnter of Thrower"));
    EXPECT_EQ(log->events, std::vector<std::string>({"TriggerEnter:rock"}));
}

TEST_F(PhysicsTest, IgnoredLayerPairsDoNotTouch) {
    GameObject* drill = MakeMover("drill", Vector3(0, 0, 0));
    drill->SetLayer(8);
    auto* log = drill->AddComponent<ContactLog>();
    MakeBox("rock", Vector3(0, 0, 0.3f))->SetLayer(9);
    // The ignore is set as (8, 9) and lifted as (9, 8), which shows that the order of the layers
    // does not matter.
    Physics::IgnoreLayerCollision(8, 9);
    Steps(1);
    EXPECT_TRUE(log->events.empty());
    Physics::IgnoreLayerCollision(9, 8, false);
    // The shapes have overlapped all along, yet the first step in which the pair counts reports an
    // enter and not a stay.
    Steps(1);
    EXPECT_EQ(log->events, std::vector<std::string>({"TriggerEnter:rock"}));
}

TEST_F(PhysicsTest, TemplatesTakeNoPart) {
    // The template has a collider at the origin, right where the drill is, so taking part would
    // show up as an event.
    GameObject* tmpl = GameObject::CreateTemplate("coinTemplate");
    tmpl->AddComponent<BoxCollider>();
    GameObject* drill = MakeMover("drill", Vector3(0, 0, 0));
    auto* log = drill->AddComponent<ContactLog>();
    Steps(1);
    EXPECT_TRUE(log->events.empty());
    GameObject* copy = Instantiate(tmpl);
    // A set name keeps the expected event string independent of how Instantiate names its copies.
    copy->SetName("coin");
    Steps(1);
    EXPECT_EQ(log->events, std::vector<std::string>({"TriggerEnter:coin"}));
}

// Rotation and lossy scale of the transforms decide the world shapes.
TEST_F(PhysicsTest, RotatedAndScaledShapesOverlapWhereTheyAreInTheWorld) {
    struct Case {
        const char* name;
        Vector3 boxScale;
        Vector3 boxEuler;
        Vector3 moverPos;
        bool touching;
    };
    // The sphere reaches 0.5, so a row touches when the box extends far enough along that axis:
    // stretched, 2 + 0.5 = 2.5 covers 2.4; turned away, 0.5 + 0.5 = 1.0 does not. At 45 degrees
    // the corner lies at about 0.707, giving 1.207 against 1.15, which an unturned box would miss.
    const Case cases[] = {
        {"unit box, sphere 1.1 away", {1, 1, 1}, {0, 0, 0}, {1.1f, 0, 0}, false},
        {"box stretched x4 along x", {4, 1, 1}, {0, 0, 0}, {2.4f, 0, 0}, true},
        {"stretched box turned 90 about y", {4, 1, 1}, {0, 90, 0}, {2.4f, 0, 0}, false},
        {"stretched box turned 90 about y, sphere on z", {4, 1, 1}, {0, 90, 0}, {0, 0, 2.4f}, true},
        {"box turned 45 reaches its corner out", {1, 1, 1}, {0, 45, 0}, {1.15f, 0, 0}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Engine::Reset();
        GameObject* box = MakeBox("box", Vector3::Zero());
        box->transform()->SetLocalScale(c.boxScale);
        box->transform()->SetEulerAngles(c.boxEuler);
        GameObject* mover = MakeMover("mover", c.moverPos);
        auto* log = mover->AddComponent<ContactLog>();
        Steps(1);
        EXPECT_EQ(log->Count("TriggerEnter:box"), c.touching ? 1 : 0);
    }
}

TEST_F(PhysicsTest, FallingBodyLandsOnGroundWithOneCollisionEnter) {
    GameObject* ground = MakeBox("ground", Vector3(0, -0.5f, 0));
    ground->transform()->SetLocalScale(Vector3(10, 1, 10));
    GameObject* ball = GameObject::Create("ball");
    ball->transform()->SetPosition(Vector3(0, 2, 0));
    ball->AddComponent<SphereCollider>();
    auto* rb = ball->AddComponent<Rigidbody>();
    auto* log = ball->AddComponent<ContactLog>();

    // Keeps the contact data for checking after the run. A second enter would overwrite it, so the
    // count of one below also shows that the values belong to the landing.
    struct Probe : ScriptBehaviour {
        Vector3 normal, relative;
        void OnCollisionEnter(const Collision& c) override {
            normal = c.GetContact(0).normal();
            relative = c.relativeVelocity();
        }
    };
    auto* probe = ball->AddComponent<Probe>();
    // The ball falls 1.5 before touching, about 0.55 s or 28 steps, so most of the run is rest,
    // where flickering contact would show as extra enters or an exit.
    Steps(100);
    EXPECT_EQ(log->Count("CollisionEnter:ground"), 1);
    EXPECT_EQ(log->Count("CollisionExit:ground"), 0);
    EXPECT_NEAR(ball->transform()->position().y, 0.5f, 0.02f);
    EXPECT_LT(std::fabs(rb->velocity().y), 0.3f);
    // The normal points from the ground towards the ball. The relative velocity is the one from
    // before the contact took the speed away, hence clearly negative.
    EXPECT_NEAR(probe->normal.y, 1.0f, 1e-3f);
    EXPECT_LT(probe->relative.y, -1.0f);

    // Lifted away it leaves with one exit.
    rb->SetIsKinematic(true);
    ball->transform()->SetPosition(Vector3(0, 5, 0));
    Steps(1);
    EXPECT_EQ(log->Count("CollisionExit:ground"), 1);
}

TEST_F(PhysicsTest, BodiesIntegrateGravityForcesAndImpulses) {
    GameObject* go = GameObject::Create("stone");
    auto* rb = go->AddComponent<Rigidbody>();
    rb->SetMass(2.0f);
    rb->SetIsKinematic(true);
    Steps(10);
    EXPECT_EQ(go->transform()->position(), Vector3::Zero());  // kinematic: gravity does not pull

    rb->SetIsKinematic(false);
    // The result must match these ten steps alone, so the kinematic time before has not stored up
    // any speed.
    Steps(10);  // 0.2 s of free fall
    EXPECT_NEAR(rb->velocity().y, -9.81f * 0.2f, 1e-3f);
    EXPECT_LT(rb->velocity().y, -1.0f);

    rb->SetUseGravity(false);
    rb->SetVelocity(Vector3::Zero());
    rb->AddForce(Vector3(4, 0, 0), ForceMode::Impulse);  // 4 / mass 2
    // Checked without a step in between: an impulse changes the velocity at once. The
    // VelocityChange below does so too, but is not divided by the mass.
    EXPECT_NEAR(rb->velocity().x, 2.0f, 1e-6f);
    rb->AddForce(Vector3(0, 0, 1), ForceMode::VelocityChange);
    EXPECT_NEAR(rb->velocity().z, 1.0f, 1e-6f);
    Vector3 before = go->transform()->position();
    Steps(1);
    EXPECT_NEAR(go->transform()->position().x - before.x, 2.0f * 0.02f, 1e-5f);

    LogCapture capture;
    // A mass of zero and an infinite force are both refused with an error and leave the old
    // values, 2 and 2.0. The capture starts just before, so its count covers these two calls.
    rb->SetMass(0.0f);
    rb->AddForce(Vector3(Maths::Infinity, 0, 0));
    EXPECT_EQ(rb->mass(), 2.0f);
    EXPECT_NEAR(rb->velocity().x, 2.0f, 1e-6f);
    EXPECT_EQ(capture.Count(LogType::Error), 2u);
}

// A falling trigger (the dropping stone) meets the ground it lands on.
TEST_F(PhysicsTest, DroppedTriggerBodyMeetsTheGround) {
    MakeBox("ground", Vector3(0, 0, 0))->transform()->SetLocalScale(Vector3(10, 1, 10));
    GameObject* stone = GameObject::Create("stone");
    stone->transform()->SetPosition(Vector3(0, 3, 0));
    stone->AddComponent<SphereCollider>()->SetIsTrigger(true);
    auto* rb = stone->AddComponent<Rigidbody>();
    rb->SetIsKinematic(true);

    struct Landing : ScriptBehaviour {
        float speedAtContact = 0.0f;
        // Reads the speed inside the callback, which shows that a trigger contact reports the body
        // while it is still falling.
        void OnTriggerEnter(Collider*) override { speedAtContact = GetComponent<Rigidbody>()->velocity().y; }
    };
    auto* landing = stone->AddComponent<Landing>();
    Steps(5);
    // Still zero because the kinematic stone hangs at its start; the fall begins when the flag is
    // cleared.
    EXPECT_EQ(landing->speedAtContact, 0.0f);
    rb->SetIsKinematic(false);
    // The ground's top is at 0.5 and the stone's lowest point at 2.5. Falling 2 units takes about
    // 0.64 s, or 32 steps of the 60, and ends at roughly 6 units per second.
    Steps(60);
    EXPECT_LT(landing->speedAtContact, -1.0f);
}

TEST_F(PhysicsTest, TwoMovingBodiesStopClosingAndBothHearOfIt) {
    // Without gravity the motion stays on the x axis, and the momentum sum below needs no other
    // force.
    Physics::SetGravity(Vector3::Zero());
    auto make = [](const char* name, float x, float vx, float mass) {
        GameObject* go = GameObject::Create(name);
        go->transform()->SetPosition(Vector3(x, 0, 0));
        go->AddComponent<SphereCollider>();
        auto* rb = go->AddComponent<Rigidbody>();
        rb->SetMass(mass);
        rb->SetVelocity(Vector3(vx, 0, 0));
        return rb;
    };
    Rigidbody* light = make("light", -2, 2, 1);
    Rigidbody* heavy = make("heavy", 2, -1, 3);
    auto* lightLog = light->gameObject()->AddComponent<ContactLog>();
    auto* heavyLog = heavy->gameObject()->AddComponent<ContactLog>();
    // The centres start 4 apart and touch at 1, closing at 3 per second, so they meet after about
    // 1 s or 50 steps. The last ten show that they stay together.
    Steps(60);
    EXPECT_EQ(lightLog->Count("CollisionEnter:heavy"), 1);
    EXPECT_EQ(heavyLog->Count("CollisionEnter:light"), 1);
    // Perfectly inelastic: they share the momentum 2 x 1 - 1 x 3 = -1 over mass 4.
    EXPECT_NEAR(light->velocity().x, -0.25f, 1e-3f);
    EXPECT_NEAR(heavy->velocity().x, -0.25f, 1e-3f);
    float gap = heavy->position().x - light->position().x;
    EXPECT_GT(gap, 0.98f);  // radii 0.5 each: they do not pass through each other
}

TEST_F(PhysicsTest, TransformsAtInfinityAreLeftOut) {
    GameObject* lost = GameObject::Create("lost");
    lost->transform()->SetPosition(Vector3(Maths::Infinity, 0, 0));
    lost->AddComponent<BoxCollider>();
    GameObject* drill = MakeMover("drill", Vector3(0, 0, 0));
    auto* log = drill->AddComponent<ContactLog>();
    // NaN compares false with every number, so it can upset sorting and overlap tests. Many such
    // boxes, several of them level with the drill in x, must neither report contacts nor disturb
    // the step.
    for (int i = 0; i < 50; ++i) {
        GameObject* go = MakeBox("box", Vector3(static_cast<float>(i) * 0.1f, std::nanf(""), 0));
        go->AddComponent<Rigidbody>()->SetIsKinematic(true);
    }
    Steps(2);
    EXPECT_TRUE(log->events.empty());
}
