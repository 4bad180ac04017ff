// A headless run: the sling launches the drill at power 0.8, it travels, a scripted swipe steers it,
// it halts at an obstacle for the obstacle's time, and it publishes distance and progress every frame.
#include <cmath>

#include "DrillTestUtil.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "game/Obstacle/Obstacle.h"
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

class DrillRunTest : public DrillTest {};

TEST_F(DrillRunTest, LaunchTravelSteerStopAtObstacleAndPublishEveryFrame) {
    DrillRig rig;
    engine::Camera* cam = nullptr;
    InputSling* sling = nullptr;
    Obstacle* rock = nullptr;
    {
        engine::BuildScope scope;
        rig = DrillRig::Make([](DrillRig& r) {
            // The drill's trigger, carried by a kinematic body so contacts are found at fixed steps.
            r.root->AddComponent<engine::BoxCollider>()->SetIsTrigger(true);
            r.root->AddComponent<engine::Rigidbody>()->SetIsKinematic(true);
        });
        auto* camObject = engine::GameObject::Create("Main Camera");
        camObject->SetTag("MainCamera");
        cam = camObject->AddComponent<engine::Camera>();
        camObject->transform()->SetPosition({0, 20, -2});
        camObject->transform()->SetEulerAngles({90, 0, 0});

        auto* slingObject = engine::GameObject::Create("Sling");
        auto* handle = engine::GameObject::Create("Handle", slingObject->transform());
        sling = slingObject->AddComponent<InputSling>();
        sling->objDrag = handle;
        sling->minX = -2;
        sling->maxX = 2;
        sling->minZ = -4;
        sling->maxZ = 4;

        auto* rockObject = engine::GameObject::Create("Rock");
        rockObject->transform()->SetPosition({0, 0, 12});
        auto* model = engine::GameObject::Create("Model", rockObject->transform());
        engine::GameObject::Create("Part", model->transform())->transform()->SetLocalScale({6, 4, 1});
        rock = rockObject->AddComponent<Obstacle>();
        rock->model = model;
        rock->effectBreak = engine::GameObject::Create("Fx", rockObject->transform());
        rock->time = 1.0f;
    }
    BusRecorder bus;
    bus.Listen({EventCMD::EVENT_UPDATE_TEXT_DISTANCE, EventCMD::EVENT_UPDATE_UI_POS_CURRENT,
                EventCMD::EVENT_UPDATE_TEXT_POWER, EventCMD::EVENT_END_DRAG});
    auto screen = [cam](const Vector3& world) {
        Vector3 s = cam->WorldToScreenPoint(world);
        return Vector2(s.x, s.y);
    };
    Steps(1);
    ASSERT_EQ(rig.root->transform()->parent(), sling->objDrag->transform());

    // Pull the handle back to z = -3.2 (power 0.8) and let go.
    Input::Inject(InputEvent::PointerDown(screen({0, 0, 0})));
    Steps(1);
    Input::Inject(InputEvent::PointerMove(screen({0, 0, -3.2f})));
    Steps(1);
    EXPECT_NEAR(sling->power, 0.8f, 1e-4f);
    Input::Inject(InputEvent::PointerUp(screen({0, 0, -3.2f})));
    Steps(1);
    Vedeva::DiggerController* c = rig.controller;
    ASSERT_TRUE(c->isStartMove);
    EXPECT_EQ(bus.Count(EventCMD::EVENT_END_DRAG), 1u);
    EXPECT_EQ(rig.root->transform()->parent(), nullptr);
    // Launched at 16 by the sling's update, after the drill's own update of that frame.
    EXPECT_NEAR(c->_currentSpeed, 16.0f, 1e-4f);
    int frames = 0;

    // Travel a little, then swipe right with a finger: the direction turns -1 and the roll rises.
    Steps(10);
    frames += 10;
    Input::Inject(InputEvent::TouchBegin(0, {500, 800}));
    Steps(1);
    Input::Inject(InputEvent::TouchMove(0, {520, 800}));
    Steps(1);
    frames += 2;
    EXPECT_EQ(c->_currentDir, -1.0f);
    const float speedAtSwipe = c->_currentSpeed;
    Steps(5);
    frames += 5;
    EXPECT_GT(c->_currentZRotation, 0.0f);
    EXPECT_NEAR(c->_currentSpeed, speedAtSwipe - 5 * 0.2f, 1e-3f);  // steering slows at twice the rate
    Input::Inject(InputEvent::TouchEnd(0, {520, 800}));
    Steps(1);
    frames += 1;
    EXPECT_EQ(c->_currentDir, 0.0f);

    // Run into the rock: halted for its time while distance events keep coming with the same value.
    int guard = 0;
    while (c->isMove && guard++ < 200) {
        Steps(1);
        ++frames;
    }
    ASSERT_FALSE(c->isMove) << "never reached the obstacle";
    EXPECT_FALSE(rock->colliders.at(0)->enabled());
    const float zStop = rig.root->transform()->position().z;
    const float distanceAtStop = bus.Values<float>(EventCMD::EVENT_UPDATE_TEXT_DISTANCE).back();
    Steps(40);
    frames += 40;
    EXPECT_EQ(rig.root->transform()->position().z, zStop);
    EXPECT_EQ(bus.Values<float>(EventCMD::EVENT_UPDATE_TEXT_DISTANCE).back(), distanceAtStop);
    int resumeGuard = 0;
    while (!c->isMove && resumeGuard++ < 20) {
        Steps(1);
        ++frames;
    }
    // Resumed after the obstacle's time (1 s at 0.02 s frames, counted from the contact's frame).
    EXPECT_GE(resumeGuard + 40, 49);
    EXPECT_LE(resumeGuard + 40, 51);
    Steps(10);
    frames += 10;
    EXPECT_GT(rig.root->transform()->position().z, zStop);

    // One distance and one progress event per frame since the launch, progress = distance / 150.
    auto d = bus.Values<float>(EventCMD::EVENT_UPDATE_TEXT_DISTANCE);
    auto p = bus.Values<float>(EventCMD::EVENT_UPDATE_UI_POS_CURRENT);
    ASSERT_EQ(d.size(), static_cast<size_t>(frames));
    ASSERT_EQ(p.size(), d.size());
    for (size_t i = 0; i < d.size(); ++i) {
        EXPECT_FLOAT_EQ(p[i], d[i] / 150.0f);
        if (i > 0) {
            EXPECT_GE(d[i], d[i - 1]);
        }
    }
    // The first step counts from where the drill stood at start (before the pull back): |z1 - 0|, with z1
    // about -2.9; every later step adds the depth travelled.
    EXPECT_NEAR(d[0], 3.2f - 16 * 0.02f, 0.01f);
    EXPECT_NEAR(d.back(), d[0] + rig.root->transform()->position().z + d[0], 1e-3f);
}

}  // namespace
