// The camera follow (offset kept, x limited, launch effect) and the speed shake.
#include <cmath>

#include "DrillTestUtil.h"
#include "engine/math/Random.h"
#include "game/Player/CameraFollow.h"
#include "game/Player/CameraShake.h"

using drilltest::DrillRig;
using drilltest::DrillTest;
using engine::Vector3;
using Zedad::EventCMD;
using Zedad::ManagerEvent;

namespace {

class DrillCameraTest : public DrillTest {};

// The camera takes its offset from where things stand at the start and afterwards holds it, except
// that x stays between minX and maxX.
TEST_F(DrillCameraTest, FollowKeepsTheOffsetAndSettlesAtTheXLimit) {
    CameraFollow* follow = nullptr;
    DrillRig rig;
    {
        engine::BuildScope scope;
        rig = DrillRig::Make();
        auto* cam = engine::GameObject::Create("Camera rig");
        cam->transform()->SetPosition({0, 3, -6});
        follow = cam->AddComponent<CameraFollow>();
        follow->minX = -2;
        follow->maxX = 2;
    }
    // The test never assigns objFollow: the camera finds the drill by itself. The offset is target
    // minus camera, here (0, 0, 0) - (0, 3, -6) = (0, -3, 6).
    EXPECT_EQ(follow->objFollow.Get(), rig.controller);
    EXPECT_EQ(follow->offset, Vector3(0, -3, 6));

    rig.root->transform()->SetPosition({5, 1, 20});
    // Gives the follow time to settle. Target minus offset is (5, 1, 20) - (0, -3, 6) = (5, 4,
    // 14), and the limit then cuts x from 5 to 2.
    Steps(300);
    Vector3 p = follow->transform()->position();
    EXPECT_NEAR(p.x, 2.0f, 1e-3f);
    EXPECT_NEAR(p.y, 4.0f, 1e-3f);
    EXPECT_NEAR(p.z, 14.0f, 1e-3f);

    follow->SetFollow(false);
    rig.root->transform()->SetPosition({0, 0, 0});
    Steps(10);
    // With the drill back at the origin, a camera still following would have left z = 14 for -6.
    EXPECT_NEAR(follow->transform()->position().z, 14.0f, 1e-3f);
}

TEST_F(DrillCameraTest, LaunchShowsThePowerEffectAndNoDrillMeansNoFollow) {
    CameraFollow* follow = nullptr;
    engine::GameObject* effect = nullptr;
    {
        engine::BuildScope scope;
        auto* cam = engine::GameObject::Create("Camera rig");
        cam->transform()->SetPosition({1, 2, 3});
        effect = engine::GameObject::Create("Power effect", cam->transform());
        effect->SetActive(false);
        follow = cam->AddComponent<CameraFollow>();
        follow->effectPower = effect;
    }
    // No drill exists in this test, so the offset stays zero and the camera must keep its place.
    // The launch effect has to work all the same.
    Steps(5);
    EXPECT_EQ(follow->offset, Vector3::Zero());
    EXPECT_EQ(follow->transform()->position(), Vector3(1, 2, 3));
    ManagerEvent::RaiseEvent(EventCMD::EVENT_END_DRAG);
    EXPECT_TRUE(effect->activeSelf());

    // Disabled, it no longer listens.
    effect->SetActive(false);
    follow->SetEnabled(false);
    ManagerEvent::RaiseEvent(EventCMD::EVENT_END_DRAG);
    EXPECT_FALSE(effect->activeSelf());
}

TEST_F(DrillCameraTest, ShakeOnlyAboveHalfSpeedAndNeverInDepth) {
    // A fixed seed makes the shake the same on each run, so the check that it moved does not
    // depend on chance.
    engine::Random::InitState(7);
    CameraShake* shake = nullptr;
    {
        engine::BuildScope scope;
        auto* parent = engine::GameObject::Create("Rig");
        auto* cam = engine::GameObject::Create("Camera", parent->transform());
        cam->transform()->SetLocalPosition({0.5f, 1, 2});
        shake = cam->AddComponent<CameraShake>();
    }
    // The value is static, so it outlives any one camera and must be cleared at the start.
    CameraShake::speedPower = 3;  // a stale value from the former level
    Steps(1);                     // start clears it
    EXPECT_EQ(CameraShake::speedPower, 0.0f);
    EXPECT_EQ(shake->transform()->localPosition(), Vector3(0.5f, 1, 2));

    // Exactly half is still outside the shaking range: the comparison is strict.
    CameraShake::speedPower = 0.5f;
    Steps(5);
    EXPECT_EQ(shake->transform()->localPosition(), Vector3(0.5f, 1, 2));
    EXPECT_EQ(shake->currentAmplitude, 0.0f);

    CameraShake::speedPower = 1.0f;
    bool moved = false;
    // Each offset is measured from the rest position, so a shake that added up from frame to frame
    // would soon pass the 0.02 bound. The flag is needed because a camera that never moves would
    // pass the bounds too.
    for (int i = 0; i < 50; ++i) {
        Steps(1);
        Vector3 d = shake->transform()->localPosition() - Vector3(0.5f, 1, 2);
        EXPECT_LE(std::fabs(d.x), 0.02f);
        EXPECT_LE(std::fabs(d.y), 0.02f);
        EXPECT_EQ(d.z, 0.0f);
        moved = moved || d.x != 0 || d.y != 0;
    }
    EXPECT_TRUE(moved);
    EXPECT_FLOAT_EQ(shake->currentAmplitude, 0.02f);

    // Falling to half keeps the last offset until reset.
    const Vector3 last = shake->transform()->localPosition();
    CameraShake::speedPower = 0.4f;
    Steps(3);
    EXPECT_EQ(shake->transform()->localPosition(), last);
    // Setting the amplitude is what puts the camera back at rest; a drop in speed alone does not.
    shake->SetShakeAmplitude(0);
    EXPECT_EQ(shake->transform()->localPosition(), Vector3(0.5f, 1, 2));
}

}  // namespace
