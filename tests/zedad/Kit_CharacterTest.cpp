/*
 * Drives a character through real engine frames and checks how it stands, jumps, falls, walks,
 * climbs and pushes things. Make builds the hero and, unless told otherwise, a floor; a test then
 * sets the mover's public input fields, calls Steps and reads back velocity, position and animator
 * parameters. The contact test instead calls the collision callback directly with hits it builds
 * itself. The last test covers how helper components find their neighbours on parent and child
 * objects.
 */
#include "ZedadTestUtil.h"
#include "engine/core/GameObject.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Animator.h"
#include "engine/ui/Text.h"
#include "zedad/Kit/BaseControl.h"
#include "zedad/Kit/CharacterListener.h"
#include "zedad/Kit/DevoruContact.h"
#include "zedad/Kit/DevoruController.h"
#include "zedad/Kit/LogicControl.h"

using namespace Zedad;
using engine::Vector3;

namespace {
class CharacterTest : public ZedadTest {
protected:
    DevoruController* mover = nullptr;
    engine::Animator* animator = nullptr;

    // A character standing on a floor at y = 0 (layer 8), with an animator below it.
    void Make(bool withFloor = true, float height = 0.0f) {
        if (withFloor) {
            auto* floor = engine::GameObject::Create("Floor");
            floor->SetLayer(8);
            // The box is 1 high, so a centre at -0.5 puts its top at y = 0. Its layer must match
            // the GroundLayers mask set below, or the mover would not count it as ground.
            floor->transform()->SetPosition({0, -0.5f, 0});
            floor->AddComponent<engine::BoxCollider>()->SetSize({100, 1, 100});
        }
        auto* controller = engine::AnimatorController::Create();
        controller->AddState("Idle", 1.0f, true);
        // These names, with Speed below, are the parameters the tests read back after the mover
        // has written them.
        for (const char* p : {"Grounded", "Jump", "FreeFall"})
            controller->AddParameter(p, engine::AnimatorControllerParameterType::Bool);
        controller->AddParameter("Speed", engine::AnimatorControllerParameterType::Float);
        // The mover is added before its layer mask is set and before the child with the animator
        // exists, so the scope stays open until the whole hero is in place. HadAnim in the first
        // test confirms that the animator was found.
        engine::BuildScope scope;
        auto* go = engine::GameObject::Create("Hero");
        go->transform()->SetPosition({0, height, 0});
        auto* cc = go->AddComponent<engine::CharacterController>();
        // Raising the capsule by 1 puts the object's origin at its feet, so height and the
        // positions read later are foot heights.
        cc->SetCenter({0, 1, 0});
        mover = go->AddComponent<DevoruController>();
        mover->GroundLayers = engine::LayerMask(1 << 8);
        auto* body = engine::GameObject::Create("Body", go->transform());
        animator = body->AddComponent<engine::Animator>();
        animator->SetRuntimeAnimatorController(controller);
    }
};
}  // namespace

TEST_F(CharacterTest, StandingStillIsPressedOntoTheGroundAndKeepsItsFacing) {
    Make();
    mover->transform()->SetRotation(engine::Quaternion::Euler(0, 30, 0));
    Steps(5);
    EXPECT_TRUE(mover->Grounded);
    EXPECT_TRUE(animator->GetBool("Grounded"));
    // On the ground the fall speed is reset to -2 and then takes one frame of gravity, 15 x 0.1,
    // which gives -3.5. It stays negative so that the character is held against the floor and does
    // not pile up speed while standing.
    EXPECT_NEAR(mover->_verticalVelocity, -2.0f - 15.0f * 0.1f, 1e-4f);
    EXPECT_NEAR(mover->transform()->eulerAngles().y, 30.0f, 1e-3f);
    EXPECT_EQ(mover->_speed, 0.0f);
    EXPECT_TRUE(mover->HadAnim);
}

TEST_F(CharacterTest, JumpRequestOnTheFirstGroundedFrameTakesOffAtSix) {
    Make();
    mover->IsJumping = true;
    Steps(1);
    EXPECT_NEAR(mover->_verticalVelocity, 6.0f - 1.5f, 1e-4f);  // take-off, then one frame of gravity
    EXPECT_TRUE(animator->GetBool("Jump"));
}

TEST_F(CharacterTest, FreeFallIsSignalledOnlyAfterTheFallTimeout) {
    // With no floor and a start at 10 the hero is in the air from the first frame, so the jump
    // request set below must be dropped, not carried out.
    Make(false, 10.0f);
    mover->IsJumping = true;
    Steps(1);
    EXPECT_FALSE(mover->Grounded);
    EXPECT_FALSE(mover->IsJumping);  // leaving the ground clears the request
    // The timeout of 0.15 s shrinks by 0.1 a frame: 0.05 is left after the first and less than
    // nothing after the second, so the third frame is the first to raise the signal.
    EXPECT_FALSE(animator->GetBool("FreeFall"));
    Steps(1);
    EXPECT_FALSE(animator->GetBool("FreeFall"));
    Steps(1);
    EXPECT_TRUE(animator->GetBool("FreeFall"));  // 0.15 s have run out
    EXPECT_LT(mover->transform()->position().y, 10.0f);
}

TEST_F(CharacterTest, InputWalksAndTurnsTowardTheInputDirection) {
    Make();
    mover->vMove = engine::Vector2(1, 0);  // sideways: heading 90 degrees
    // Two seconds give the smoothed turn and the gradual speed-up time to settle, hence the
    // tolerances below.
    Steps(20);
    EXPECT_NEAR(mover->_targetRotation, 90.0f, 1e-3f);
    EXPECT_NEAR(mover->transform()->eulerAngles().y, 90.0f, 1.0f);
    EXPECT_GT(mover->transform()->position().x, 1.0f);
    EXPECT_NEAR(mover->_speed, 3.0f, 0.11f);
    EXPECT_NEAR(animator->GetFloat("Speed"), 3.0f, 0.05f);
    mover->vMove = engine::Vector2(0, 0);
    Steps(20);
    // Speed fades out instead of dropping to zero at once, and with no input the heading stays
    // where the walk left it.
    EXPECT_LT(mover->_speed, 0.2f);
    EXPECT_NEAR(mover->transform()->eulerAngles().y, 90.0f, 1.0f);
    // The angle is brought back by a full turn before it is clamped: -370 becomes -10, which is in
    // range, and 400 becomes 40, which is cut to 30.
    EXPECT_FLOAT_EQ(DevoruController::ClampAngle(-370.0f, -90.0f, 90.0f), -10.0f);
    EXPECT_FLOAT_EQ(DevoruController::ClampAngle(400.0f, -30.0f, 30.0f), 30.0f);
}

// The controller's default step offset (0.3) takes the walker up a kerb but not up a ledge.
TEST_F(CharacterTest, WalksUpAKerbButNotUpALedge) {
    Make();
    auto box = [](const char* name, Vector3 centre, Vector3 size) {
        auto* go = engine::GameObject::Create(name);
        go->SetLayer(8);
        go->transform()->SetPosition(centre);
        go->AddComponent<engine::BoxCollider>()->SetSize(size);
    };
    box("Kerb", {0, 0.125f, 6}, {4, 0.25f, 8});  // from z 2 to 10, 0.25 high
    box("Ledge", {0, 0.55f, 9}, {4, 0.6f, 2});   // on the kerb from z 8, 0.6 higher
    mover->vMove = engine::Vector2(0, 1);      // forward
    // Four seconds at a speed of about 3 would carry the walker close to z 12, so stopping short
    // of 7.5 is the ledge's doing and not a lack of time.
    Steps(40);
    const Vector3 p = mover->transform()->position();
    EXPECT_NEAR(p.y, 0.25f, 0.01f);
    EXPECT_GT(p.z, 7.0f);
    EXPECT_LT(p.z, 7.5f + 1e-3f);  // held by the ledge (radius 0.5)
    EXPECT_TRUE(mover->Grounded);
}

TEST_F(CharacterTest, ContactPushesOnlyLiveBodiesOnTheLayerFromTheSide) {
    auto* hero = engine::GameObject::Create("Hero");
    auto* cc = hero->AddComponent<engine::CharacterController>();
    auto* contact = hero->AddComponent<DevoruContact>();
    contact->ContactLayer = engine::LayerMask(1 << 3);
    auto* crate = engine::GameObject::Create("Crate");
    crate->SetLayer(3);
    auto* box = crate->AddComponent<engine::BoxCollider>();
    auto* body = crate->AddComponent<engine::Rigidbody>();
    // The hits differ in their move direction alone. No frame is run in this test, so neither
    // gravity nor a real collision can change the velocity.
    auto hit = [&](Vector3 dir) { return engine::ControllerColliderHit(cc, box, {}, {}, dir, 1.0f); };

    contact->OnControllerColliderHit(hit({1, 0, 0}));
    EXPECT_EQ(body->velocity(), Vector3(0, 0, 0));  // contact switched off
    contact->CanContact = true;
    // A direction that points this far down counts as standing on the crate, and no push is given.
    contact->OnControllerColliderHit(hit({0, -0.5f, 1}));  // landing on it
    EXPECT_EQ(body->velocity(), Vector3(0, 0, 0));
    contact->OnControllerColliderHit(hit({1, 0.2f, 0}));
    // The sideways part alone is used: the crate gains speed along x, and the upward 0.2 in the
    // direction is dropped.
    EXPECT_NEAR(body->velocity().x, 1.1f, 1e-4f);
    EXPECT_NEAR(body->velocity().y, 0.0f, 1e-4f);
    body->SetIsKinematic(true);
    // Read after the switch to kinematic, so that a change made by the switch itself would not be
    // taken for a push.
    const Vector3 before = body->velocity();
    contact->OnControllerColliderHit(hit({1, 0, 0}));
    EXPECT_EQ(body->velocity(), before);
    body->SetIsKinematic(false);
    // Layer 4 is outside the mask, which holds layer 3 alone.
    crate->SetLayer(4);
    contact->OnControllerColliderHit(hit({1, 0, 0}));
    EXPECT_EQ(body->velocity(), before);
}

TEST_F(CharacterTest, AccessorsAndNameLabel) {
    Make();
    auto* go = mover->gameObject();
    auto* base = go->AddComponent<BaseControl>();
    EXPECT_EQ(base->DevoruController(), mover);
    // The animator sits on the child Body, so this accessor has to look below its own object; a
    // missing component, as the rigidbody below, gives null.
    EXPECT_EQ(base->Animator(), animator);
    EXPECT_EQ(base->animIDJump, engine::Animator::StringToHash("Jump"));
    EXPECT_EQ(base->Rigidbody(), nullptr);
    // The listener goes on the animator's own object and has to find the character controller on
    // the parent.
    auto* listener = animator->gameObject()->AddComponent<CharacterListener>();
    EXPECT_EQ(listener->CharacterController(), go->GetComponent<engine::CharacterController>());
    listener->OnFootstep({});

    auto* label = engine::GameObject::Create("Label");
    auto* text = label->AddComponent<engine::Text>();
    auto* follow = label->AddComponent<EasyTransform>();
    auto* ui = label->AddComponent<PlayerUI>();
    // The label must be set before Init, which writes the upper-cased name into it and hands the
    // target to the EasyTransform on the same object.
    ui->txtName = text;
    ui->Init(go->transform(), "hero one");
    EXPECT_EQ(text->text(), "HERO ONE");
    EXPECT_EQ(follow->FollowTarget.Get(), go->transform());
}
