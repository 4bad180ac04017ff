// The sling: hanging the drill on the handle, the power from the pull depth, launch or spring back.
#include "DrillTestUtil.h"
#include "engine/base/Log.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "game/Player/InputSling.h"

using drilltest::BusRecorder;
using drilltest::DrillRig;
using drilltest::DrillTest;
using engine::Input;
using engine::InputEvent;
using engine::Vector2;
using engine::Vector3;
using Zedad::EventCMD;

namespace {

// Drives the sling with pointer events given as world points and checks the handle, the power, the
// launch and the events raised. Build wires a drill, a camera, a handle and the sling; the first
// step then lets the sling set itself up, and Press, Move and Release each inject one event and
// run one frame. The tests follow a pull through to its two outcomes, a spring back that leaves
// the sling usable or a launch that ends its work.
class DrillSlingTest : public DrillTest {
protected:
    DrillRig rig;
    InputSling* sling = nullptr;
    engine::GameObject* handle = nullptr;
    engine::Camera* cam = nullptr;

    // Handle at rest at z = 4 in a range x [-2, 2], z [0, 4]; a camera looking straight down.
    void Build(float maxZ = 4, bool startCanDrag = true) {
        // startCanDrag defaults to true so that a test can press at once instead of first stepping
        // through the set-up's one-second wait.
        engine::BuildScope scope;
        rig = DrillRig::Make();
        auto* camObject = engine::GameObject::Create("Main Camera");
        camObject->SetTag("MainCamera");
        cam = camObject->AddComponent<engine::Camera>();
        camObject->transform()->SetPosition({0, 20, 2});
        camObject->transform()->SetEulerAngles({90, 0, 0});
        auto* slingObject = engine::GameObject::Create("Sling");
        handle = engine::GameObject::Create("Handle", slingObject->transform());
        handle->transform()->SetPosition({0, 0, 4});
        sling = slingObject->AddComponent<InputSling>();
        sling->objDrag = handle;
        sling->minX = -2;
        sling->maxX = 2;
        sling->minZ = 0;
        sling->maxZ = maxZ;
        sling->canDrag = startCanDrag;
    }
    Vector2 ScreenOf(const Vector3& world) const {
        // The camera looks straight down on the plane y = 0 where the handle moves, so a world
        // point sent through the screen comes back as the same x and z. Needs a live cam.
        Vector3 s = cam->WorldToScreenPoint(world);
        return {s.x, s.y};
    }
    void Press(const Vector3& world) {
        // One event per frame: the sling's update has handled this event before the caller checks
        // anything or injects the next.
        Input::Inject(InputEvent::PointerDown(ScreenOf(world)));
        Steps(1);
    }
    void Move(const Vector3& world) {
        Input::Inject(InputEvent::PointerMove(ScreenOf(world)));
        Steps(1);
    }
    void Release(const Vector3& world) {
        Input::Inject(InputEvent::PointerUp(ScreenOf(world)));
        Steps(1);
    }
    Vector3 HandlePos() const { return handle->transform()->position(); }
};

TEST_F(DrillSlingTest, SetUpHangsTheDrillOnTheHandleAndAllowsDragAfterOneSecond) {
    Build(4, false);
    Steps(1);
    EXPECT_EQ(rig.root->transform()->parent(), handle->transform());
    // The drill stands at the origin and the handle at z = 4, so keeping the world position gives
    // the drill a local offset of -4 in z.
    EXPECT_EQ(rig.root->transform()->position(), Vector3::Zero());  // world position kept
    EXPECT_EQ(sling->initialPosition, Vector3(0, 0, 4));
    EXPECT_EQ(sling->mainCam.Get(), cam);
    EXPECT_TRUE(sling->isPlaySoundDrag);
    EXPECT_FALSE(sling->canDrag);
    // The wait starts in the first step. One second is 50 frames of 0.02 s, so drag is still off
    // after 1 + 49 steps and comes on with the next one.
    Steps(49);
    EXPECT_FALSE(sling->canDrag);
    Steps(1);
    EXPECT_TRUE(sling->canDrag);
}

TEST_F(DrillSlingTest, PowerFollowsTheHandleDepthWithinTheRange) {
    Build();
    Steps(1);
    BusRecorder bus;
    bus.Listen({EventCMD::EVENT_UPDATE_TEXT_POWER});
    struct Case {
        Vector3 pointer;
        Vector3 handle;
        float power;
    };
    const Case cases[] = {
        {{0, 0, 4}, {0, 0, 4}, 0.0f},
        {{1, 0, 1}, {1, 0, 1}, 0.75f},
        {{0, 0, 0}, {0, 0, 0}, 1.0f},
        {{5, 0, -3}, {2, 0, 0}, 1.0f},   // clamped into the range
        {{-5, 0, 9}, {-2, 0, 4}, 0.0f},  // likewise
    };
    // A single press covers the whole table; each row is a move within the same drag. Power is the
    // pull from the rest position: at z = 1 the handle is 3 of 4 units away, giving 0.75.
    Press(cases[0].pointer);
    for (const Case& c : cases) {
        Move(c.pointer);
        EXPECT_NEAR((HandlePos() - c.handle).Magnitude(), 0.0f, 1e-3f) << c.pointer.ToString();
        EXPECT_NEAR(sling->power, c.power, 1e-3f) << c.pointer.ToString();
        EXPECT_NEAR(bus.Values<float>(EventCMD::EVENT_UPDATE_TEXT_POWER).back(), c.power, 1e-3f);
    }
}

TEST_F(DrillSlingTest, ReleaseAtHalfPowerSpringsBackAndAboveLaunches) {
    Build();
    Steps(1);
    BusRecorder bus;
    bus.Listen({EventCMD::EVENT_END_DRAG});

    // Exactly 0.5: no launch; the handle glides back by 15 x dt per frame and snaps within 0.01.
    Press({0, 0, 2});
    // The launch needs more than half power, so this value sits on the limit and must still spring
    // back.
    EXPECT_FLOAT_EQ(sling->power, 0.5f);
    Release({0, 0, 2});
    EXPECT_TRUE(sling->isReturning);
    // The release frame already makes the first return step: 0.02 s x 15 = 0.3 of the 2 units
    // left, so z becomes 2.6.
    EXPECT_NEAR(HandlePos().z, 2 + 2 * 0.3f, 1e-4f);
    EXPECT_FALSE(rig.controller->isStartMove);
    // Each frame leaves 0.7 of the remaining distance. From 2 units it takes 15 frames to get
    // below 0.01, so 30 are plenty, and the snap makes the exact comparison below possible.
    Steps(30);
    EXPECT_EQ(HandlePos(), Vector3(0, 0, 4));
    EXPECT_FALSE(sling->isReturning);
    EXPECT_EQ(bus.Count(EventCMD::EVENT_END_DRAG), 0u);

    // Another pull, just past half: launched with that power.
    Press({0, 0, 1.96f});
    // The pull is 4 - 1.96 = 2.04 of 4 units, so power is 0.51 and the launch speed 20 x 0.51 =
    // 10.2.
    Release({0, 0, 1.96f});
    EXPECT_NEAR(sling->power, 0.51f, 1e-4f);
    EXPECT_TRUE(rig.controller->isStartMove);
    EXPECT_NEAR(rig.controller->_currentSpeed, 20 * sling->power, 1e-4f);
    EXPECT_EQ(rig.root->transform()->parent(), nullptr);
    EXPECT_EQ(bus.Count(EventCMD::EVENT_END_DRAG), 1u);
    EXPECT_FALSE(sling->canDrag);
    EXPECT_FLOAT_EQ(sling->returnSpeed, 30.0f);
    // One spring-back step at the doubled speed, then the sling is inert.
    const Vector3 after = HandlePos();
    // 0.02 s at speed 30 covers 0.6 of the way: 1.96 + 2.04 x 0.6 = 3.184.
    EXPECT_NEAR(after.z, 1.96f + (4 - 1.96f) * 0.6f, 1e-3f);

    bus.Listen({EventCMD::EVENT_UPDATE_TEXT_POWER});
    // Cleared after the launch, so whatever is recorded from here on comes from the three inputs
    // below.
    bus.Clear();
    Press({1, 0, 0});
    Move({-1, 0, 1});
    Release({-1, 0, 1});
    EXPECT_EQ(HandlePos(), after);
    EXPECT_TRUE(bus.entries().empty());
}

// A scene that leaves the drag on from the start: a launch before the set-up's 1 s wait is over is still
// the sling's last act. The wait's end must not wake it up again.
TEST_F(DrillSlingTest, LaunchWithinTheFirstSecondIsTheOnlyLaunch) {
    Build();
    BusRecorder bus;
    bus.Listen({EventCMD::EVENT_END_DRAG, EventCMD::EVENT_UPDATE_TEXT_POWER});
    Steps(1);
    // Press, move and release end within the first four frames, far inside the 50-frame wait. The
    // pull of 3 units gives power 0.75.
    Press({0, 0, 4});
    Move({0, 0, 1});
    Release({0, 0, 1});
    ASSERT_TRUE(rig.controller->isStartMove);
    EXPECT_EQ(bus.Count(EventCMD::EVENT_END_DRAG), 1u);
    const Vector3 after = HandlePos();
    bus.Clear();

    Steps(60);  // past the set-up's wait
    EXPECT_FALSE(sling->canDrag);
    EXPECT_EQ(bus.Count(EventCMD::EVENT_END_DRAG), 0u);
    // A second launch would set the speed from the power again, 20 x 0.75 = 15, instead of leaving
    // it at speedMove.
    EXPECT_NEAR(rig.controller->_currentSpeed, rig.controller->speedMove, 1e-4f) << "not launched again";
    EXPECT_FLOAT_EQ(sling->returnSpeed, 30.0f);
    Press({1, 0, 0});
    Move({-1, 0, 1});
    Release({-1, 0, 1});
    Steps(5);
    EXPECT_TRUE(bus.entries().empty());
    EXPECT_EQ(HandlePos(), after);
}

TEST_F(DrillSlingTest, StretchSoundMayPlayOncePerPress) {
    Build();
    Steps(1);
    Press({0, 0, 3.5f});  // power 0.125
    EXPECT_TRUE(sling->isPlaySoundDrag);
    Move({0, 0, 2});  // 0.5: the sound plays, once
    EXPECT_FALSE(sling->isPlaySoundDrag);
    Move({0, 0, 3.5f});
    Move({0, 0, 2});
    EXPECT_FALSE(sling->isPlaySoundDrag);
    // At z = 3.9 the power is only 0.025, so the sling springs back and stays ready for the next
    // press.
    Release({0, 0, 3.9f});
    Press({0, 0, 3.9f});  // a new press may play it again
    EXPECT_TRUE(sling->isPlaySoundDrag);
}

TEST_F(DrillSlingTest, ZeroDepthRangeCannotLaunchAndSaysSoOnce) {
    // The capture starts before Build, so an error logged during set-up would count towards the
    // single one allowed.
    engine::LogCapture log;
    // With maxZ at 0 both depth limits are equal and there is no range to measure a pull against.
    Build(0);
    Steps(1);
    Press({0, 0, 0});
    Move({0, 0, -1});
    Release({0, 0, -1});
    Steps(3);
    EXPECT_EQ(sling->power, 0.0f);
    EXPECT_FALSE(rig.controller->isStartMove);
    EXPECT_EQ(log.Count(engine::LogType::Error), 1u);
}

TEST_F(DrillSlingTest, NoCameraOrHandleMakesEveryFrameANoOp) {
    Build();
    // The camera goes before the first step, so the sling's set-up has none to find.
    engine::Object::DestroyImmediate(cam->gameObject());
    Steps(1);
    EXPECT_FALSE(sling->mainCam);
    // Raw pixels, because Press would need the destroyed camera to convert a world point.
    Input::Inject(InputEvent::PointerDown({10, 10}));
    Steps(2);
    EXPECT_FALSE(sling->isDragging);
    EXPECT_EQ(HandlePos(), Vector3(0, 0, 4));
}

}  // namespace
