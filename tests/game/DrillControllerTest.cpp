// The drill controller: launch speed, steering slow-down, roll limits, the per-frame distance events
// and the win/loss flags.
#include <cmath>

#include "DrillTestUtil.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "game/Player/CameraShake.h"

using drilltest::BusRecorder;
using drilltest::DrillRig;
using drilltest::DrillTest;
using Vedeva::DiggerController;
using Zedad::EventCMD;
using Zedad::ManagerEvent;

namespace {

class DrillControllerTest : public DrillTest {};

TEST_F(DrillControllerTest, SlingLaunchAtPointEightSettlesFromSixteenToCruiseAndSlowsWhileSteering) {
    DrillRig rig = DrillRig::Make();
    Steps(1);  // Start: Init
    DiggerController* c = rig.controller;
    c->StarMove(0.8f);
    EXPECT_FLOAT_EQ(c->_currentSpeed, 16.0f);
    EXPECT_TRUE(c->isStartMove);
    EXPECT_TRUE(c->isMove);

    // Not steering: 5 per second toward 10.
    Steps(10);
    EXPECT_NEAR(c->_currentSpeed, 15.0f, 1e-4f);
    Steps(110);
    EXPECT_FLOAT_EQ(c->_currentSpeed, 10.0f);
    EXPECT_FLOAT_EQ(CameraShake::speedPower, 1.0f);

    // Steering (direction held, roll off so the limits do not end it): 10 per second toward 5.
    c->isRotate = false;
    c->_currentDir = 1;
    Steps(10);
    EXPECT_NEAR(c->_currentSpeed, 8.0f, 1e-4f);
    Steps(40);
    EXPECT_FLOAT_EQ(c->_currentSpeed, 5.0f);
    EXPECT_FLOAT_EQ(CameraShake::speedPower, 0.5f);
}

TEST_F(DrillControllerTest, SelfStartBeginsAtZeroAndAcceleratesWithoutTheVisualLaunch) {
    DrillRig rig = DrillRig::Make([](DrillRig& r) { r.controller->isStartMoveInit = true; });
    Steps(1);  // Start: Init, visuals' Init, StarMove(0); the first update already accelerates
    DiggerController* c = rig.controller;
    EXPECT_TRUE(c->isStartMove);
    EXPECT_NEAR(c->_currentSpeed, 0.1f, 1e-5f);
    EXPECT_FALSE(rig.visual->isSpawnEffectStone);  // StartMove of the visuals was not called
    Steps(99);
    EXPECT_NEAR(c->_currentSpeed, 10.0f, 1e-4f);
}

TEST_F(DrillControllerTest, MovesAlongItsOwnForwardAxis) {
    DrillRig rig = DrillRig::Make();
    rig.root->transform()->SetEulerAngles({90, 0, 0});  // facing down
    Steps(1);
    rig.controller->StarMove(0.5f);  // 10, the cruising speed
    Steps(50);
    engine::Vector3 p = rig.root->transform()->position();
    EXPECT_NEAR(p.y, -10.0f, 1e-3f);
    EXPECT_NEAR(p.z, 0.0f, 1e-3f);
}

TEST_F(DrillControllerTest, LaunchCentresWorldXOverHalfASecondLeavingDepthToTheMotion) {
    DrillRig rig = DrillRig::Make();
    rig.root->transform()->SetPosition({3, 1, 0});
    Steps(1);
    rig.controller->StarMove(0.5f);
    Steps(13);  // 0.26 s
    EXPECT_NEAR(rig.root->transform()->position().x, 3.0f * (1 - 0.26f / 0.5f), 1e-3f);
    Steps(12);  // 0.5 s
    engine::Vector3 p = rig.root->transform()->position();
    EXPECT_EQ(p.x, 0.0f);
    EXPECT_EQ(p.y, 1.0f);
    EXPECT_NEAR(p.z, 5.0f, 1e-3f);
}

TEST_F(DrillControllerTest, RollStopsAtTheLimitAndDropsTheDirectionInThatFrame) {
    DrillRig rig = DrillRig::Make();
    Steps(1);
    DiggerController* c = rig.controller;
    c->StarMove(0.5f);
    c->_currentDir = -1;  // steering right raises the roll
    Steps(5);             // 0.1 s
    EXPECT_NEAR(c->_currentZRotation, 10.0f, 1e-3f);
    EXPECT_NEAR(rig.pivot->transform()->localEulerAngles().z, 10.0f, 1e-3f);
    Steps(10);  // 0.3 s: the limit
    EXPECT_FLOAT_EQ(c->_currentZRotation, 30.0f);
    EXPECT_EQ(c->_currentDir, 0.0f);
    Steps(5);
    EXPECT_FLOAT_EQ(c->_currentZRotation, 30.0f);

    c->_currentDir = 1;  // back the other way down to the lower limit
    Steps(30);
    EXPECT_FLOAT_EQ(c->_currentZRotation, -30.0f);
    EXPECT_EQ(c->_currentDir, 0.0f);
}

TEST_F(DrillControllerTest, LimitFrameAlreadyTurnsTheBitBackAndSpeedTargetReturnsNextFrame) {
    DrillRig rig = DrillRig::Make();
    Steps(1);
    DiggerController* c = rig.controller;
    c->StarMove(0.5f);
    c->_currentDir = -1;
    Steps(14);  // 0.28 s: one frame short of the limit
    const float speedBefore = c->_currentSpeed;
    const engine::Quaternion bitBefore = rig.bit->transform()->localRotation();
    Steps(1);  // reaches 30: direction 0 for the bit and camera turn of this frame
    EXPECT_EQ(c->_currentDir, 0.0f);
    // This frame's speed step still used the steering rule.
    EXPECT_NEAR(c->_currentSpeed, speedBefore - 0.2f, 1e-4f);
    // The bit turned toward straight (yaw 0), i.e. its yaw shrank.
    auto yaw = [](const engine::Quaternion& q) {
        float y = q.EulerAngles().y;
        return y > 180 ? y - 360 : y;
    };
    EXPECT_LT(std::fabs(yaw(rig.bit->transform()->localRotation())), std::fabs(yaw(bitBefore)));
    const float speedAtLimit = c->_currentSpeed;
    Steps(1);
    EXPECT_NEAR(c->_currentSpeed, speedAtLimit + 0.1f, 1e-4f);  // cruising rule again
}

TEST_F(DrillControllerTest, SteeringTurnsTheBitAboutItsPivotAndTheCameraHolder) {
    DrillRig rig = DrillRig::Make([](DrillRig& r) { r.controller->isRotate = false; });
    Steps(1);
    DiggerController* c = rig.controller;
    c->StarMove(0.5f);
    c->_currentDir = 1;  // left: yaw toward -30 about the left pivot
    Steps(200);
    engine::Vector3 bitEuler = rig.bit->transform()->localEulerAngles();
    EXPECT_NEAR(bitEuler.y, 330.0f, 0.01f);
    EXPECT_EQ(c->_lastActivePivot.Get(), c->pivotLeft.Get());
    // Settled where the initial offset from the left pivot, turned by -30 degrees, puts it.
    engine::Vector3 p = c->pivotLeft->localPosition();
    engine::Vector3 wanted = p + engine::Quaternion::Euler(0, -30, 0) * (engine::Vector3(0, 0, 1) - p);
    EXPECT_NEAR((rig.bit->transform()->localPosition() - wanted).Magnitude(), 0.0f, 1e-3f);
    EXPECT_NEAR(rig.cameraHolder->transform()->localEulerAngles().y, 330.0f, 0.01f);

    // Straight again: turns back about the last pivot.
    c->_currentDir = 0;
    Steps(200);
    EXPECT_NEAR((rig.bit->transform()->localPosition() - engine::Vector3(0, 0, 1)).Magnitude(), 0.0f, 1e-3f);
    EXPECT_EQ(c->_lastActivePivot.Get(), c->pivotLeft.Get());
}

TEST_F(DrillControllerTest, DistanceEventsRunFromLaunchUntilLossAndCarryProgressBeyondOne) {
    BusRecorder bus;
    bus.Listen({EventCMD::EVENT_UPDATE_TEXT_DISTANCE, EventCMD::EVENT_UPDATE_UI_POS_CURRENT});
    DrillRig rig = DrillRig::Make();
    Steps(5);
    EXPECT_TRUE(bus.entries().empty());  // nothing before the launch

    DiggerController* c = rig.controller;
    c->StarMove(0.5f);
    Steps(3);
    ASSERT_EQ(bus.Commands(), (std::vector<EventCMD>{EventCMD::EVENT_UPDATE_TEXT_DISTANCE,
                                                     EventCMD::EVENT_UPDATE_UI_POS_CURRENT,
                                                     EventCMD::EVENT_UPDATE_TEXT_DISTANCE,
                                                     EventCMD::EVENT_UPDATE_UI_POS_CURRENT,
                                                     EventCMD::EVENT_UPDATE_TEXT_DISTANCE,
                                                     EventCMD::EVENT_UPDATE_UI_POS_CURRENT}));
    auto d = bus.Values<float>(EventCMD::EVENT_UPDATE_TEXT_DISTANCE);
    auto pos = bus.Values<float>(EventCMD::EVENT_UPDATE_UI_POS_CURRENT);
    EXPECT_NEAR(d[2], 0.6f, 1e-4f);
    EXPECT_NEAR(pos[2], 0.6f / 150.0f, 1e-6f);

    // Well past the end of the level: progress above 1 is passed on.
    Steps(800);  // 16 s at 10 per second
    EXPECT_GT(bus.Values<float>(EventCMD::EVENT_UPDATE_UI_POS_CURRENT).back(), 1.0f);

    ManagerEvent::RaiseEvent(EventCMD::EVENT_POPUP_LOSE);
    EXPECT_FALSE(c->isStartMove);
    EXPECT_FALSE(c->isMove);
    EXPECT_FALSE(c->isRotate);
    bus.Clear();
    const engine::Vector3 at = rig.root->transform()->position();
    Steps(10);
    EXPECT_TRUE(bus.entries().empty());
    EXPECT_EQ(rig.root->transform()->position(), at);
}

TEST_F(DrillControllerTest, FirstStepAfterASlingLaunchCountsThePullBack) {
    BusRecorder bus;
    bus.Listen({EventCMD::EVENT_UPDATE_TEXT_DISTANCE});
    DrillRig rig = DrillRig::Make();
    Steps(1);  // posZTemp taken at z = 0
    rig.root->transform()->SetPosition({0, 0, -2});  // the sling pulls the drill back
    Steps(1);
    rig.controller->StarMove(0.5f);
    Steps(1);
    ASSERT_EQ(bus.Count(EventCMD::EVENT_UPDATE_TEXT_DISTANCE), 1u);
    // |(-2 + 0.2) - 0|
    EXPECT_NEAR(bus.Values<float>(EventCMD::EVENT_UPDATE_TEXT_DISTANCE)[0], 1.8f, 1e-4f);
}

TEST_F(DrillControllerTest, WinSwitchesOnlyTheRollOff) {
    DrillRig rig = DrillRig::Make();
    Steps(1);
    DiggerController* c = rig.controller;
    c->StarMove(0.5f);
    Steps(1);
    ManagerEvent::RaiseEvent(EventCMD::EVENT_POPUP_WIN);
    EXPECT_FALSE(c->isRotate);
    EXPECT_TRUE(c->isStartMove);
    EXPECT_TRUE(c->isMove);
    c->_currentDir = -1;
    const float z = rig.root->transform()->position().z;
    Steps(5);
    EXPECT_EQ(c->_currentZRotation, 0.0f);  // no roll
    EXPECT_GT(rig.root->transform()->position().z, z);  // still moving
}

TEST_F(DrillControllerTest, FormerDrillsHandlersOutliveItsObjectHarmlessly) {
    DrillRig first = DrillRig::Make();
    Steps(1);
    engine::Ref<DiggerController> former(first.controller);
    engine::Object::DestroyImmediate(first.root);
    DrillRig second = DrillRig::Make();
    Steps(1);
    second.controller->StarMove(0.6f);
    // Both drills' listeners run; only the live one's flags matter and nothing touches freed memory.
    ManagerEvent::RaiseEvent(EventCMD::EVENT_POPUP_LOSE);
    EXPECT_FALSE(second.controller->isStartMove);
    EXPECT_FALSE(former);
}

TEST_F(DrillControllerTest, ZeroCruisingSpeedReadsAsZeroRatio) {
    DrillRig rig = DrillRig::Make([](DrillRig& r) { r.controller->speedMove = 0; });
    Steps(1);
    rig.controller->StarMove(1.0f);
    Steps(2);
    EXPECT_FALSE(std::isnan(CameraShake::speedPower));
    EXPECT_EQ(CameraShake::speedPower, 0.0f);
}

}  // namespace

namespace {

using engine::Input;
using engine::InputEvent;

class DrillSteeringInputTest : public DrillTest {
protected:
    DrillRig rig;
    void SetUp() override {
        DrillTest::SetUp();
        rig = DrillRig::Make([](DrillRig& r) { r.controller->isRotate = false; });
        Steps(1);
        rig.controller->StarMove(0.5f);
        Steps(1);
    }
    float Dir() const { return rig.controller->_currentDir; }
};

TEST_F(DrillSteeringInputTest, TouchSwipesBeyondTheThresholdSetTheDirectionUntilLifted) {
    struct Step {
        InputEvent event;
        float dir;
    };
    const Step steps[] = {
        {InputEvent::TouchBegin(0, {100, 100}), 0},
        {InputEvent::TouchMove(0, {100.5f, 100}), 0},  // exactly the threshold: no change
        {InputEvent::TouchMove(0, {102, 100}), -1},    // right
        {InputEvent::TouchMove(0, {102.2f, 100}), -1},  // a small move keeps it
        {InputEvent::TouchMove(0, {99, 100}), 1},       // left
        {InputEvent::TouchEnd(0, {99, 100}), 0},        // lifted
        {InputEvent::TouchBegin(0, {100, 100}), 0},
        {InputEvent::TouchMove(0, {90, 100}), 1},
        {InputEvent::TouchCancel(0, {90, 100}), 0},
    };
    for (const Step& s : steps) {
        Input::Inject(s.event);
        Steps(1);
        EXPECT_EQ(Dir(), s.dir) << static_cast<int>(s.event.kind) << " at " << s.event.position.x;
    }
}

TEST_F(DrillSteeringInputTest, MouseDragsSteerByTheHorizontalAxisAndReleaseClears) {
    Input::SetSimulateMouseWithTouches(false);
    struct Step {
        InputEvent event;
        float dir;
    };
    const Step steps[] = {
        {InputEvent::PointerDown({300, 300}), 0},
        {InputEvent::PointerMove({305, 300}), 0},  // axis 0.5: not beyond the threshold
        {InputEvent::PointerMove({320, 300}), -1},  // axis 1.5
        {InputEvent::PointerMove({321, 300}), -1},
        {InputEvent::PointerMove({300, 300}), 1},
        {InputEvent::PointerUp({300, 300}), 0},
        {InputEvent::PointerMove({200, 300}), 0},  // moving without the button does nothing
    };
    for (const Step& s : steps) {
        Input::Inject(s.event);
        Steps(1);
        EXPECT_EQ(Dir(), s.dir) << static_cast<int>(s.event.kind) << " at " << s.event.position.x;
    }
}

// Swipes and drags before the launch leave the drill as it was; the launch then starts it straight, and
// steering works from there on (a level that goes on, not one that was lost).
TEST_F(DrillControllerTest, NoInputIsReadBeforeTheLaunch) {
    DrillRig rig = DrillRig::Make();
    Steps(1);
    DiggerController* c = rig.controller;
    const engine::Vector3 start = rig.root->transform()->position();
    const engine::InputEvent before[] = {
        engine::InputEvent::TouchBegin(0, {300, 300}), engine::InputEvent::TouchMove(0, {340, 300}),
        engine::InputEvent::TouchMove(0, {380, 300}),  engine::InputEvent::PointerDown({380, 300}),
        engine::InputEvent::PointerMove({300, 300}),   engine::InputEvent::PointerMove({200, 300}),
    };
    for (const engine::InputEvent& e : before) {
        engine::Input::Inject(e);
        Steps(1);
        EXPECT_EQ(c->_currentDir, 0.0f);
        EXPECT_EQ(c->_currentZRotation, 0.0f);
        EXPECT_EQ(c->_currentSpeed, 0.0f);
        EXPECT_EQ(rig.root->transform()->position(), start);
    }
    c->StarMove(0.8f);
    Steps(1);
    EXPECT_EQ(c->_currentDir, 0.0f) << "a held swipe from before the launch does not steer";
    EXPECT_EQ(c->_currentZRotation, 0.0f);
    engine::Input::Inject(engine::InputEvent::TouchMove(0, {420, 300}));
    Steps(1);
    EXPECT_EQ(c->_currentDir, -1.0f);
    EXPECT_GT(c->_currentZRotation, 0.0f);
}

TEST_F(DrillSteeringInputTest, NoInputIsReadBeforeTheLaunchOrAfterTheLoss) {
    ManagerEvent::RaiseEvent(EventCMD::EVENT_POPUP_LOSE);
    Input::Inject(InputEvent::TouchBegin(0, {100, 100}));
    Steps(1);
    Input::Inject(InputEvent::TouchMove(0, {150, 100}));
    Steps(1);
    EXPECT_EQ(Dir(), 0.0f);
}

}  // namespace
