// On-screen stick: knob limits, gain, physics-rate output and the touch area.
#include <gtest/gtest.h>

#include "UtilitiesTestUtil.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventData.h"
#include "engine/ui/RectTransform.h"
#include "utilities/Components/Joystick.h"

using engine::PointerEventData;
using engine::RectTransform;
using engine::Vector2;
using engine::Vector3;
using Utilities::Components::Joystick;
using Utilities::Components::JoystickArea;

namespace {

// Feeds hand-made pointer events to an on-screen stick and to the touch area that moves it. SetUp
// places the stick at (500, 500) under a canvas and hooks its three callbacks to counters and a
// list in the fixture. Drag events move the knob and set the normalised position at once, whereas
// onDrag output comes from fixed time steps while a drag is active. The area tests then place,
// show and hide the same stick.
class JoystickTest : public UtilitiesTest {
protected:
    void SetUp() override {
        UtilitiesTest::SetUp();
        canvasRt = engine::CreateUIObject("Canvas");
        canvas = canvasRt->gameObject()->AddComponent<engine::Canvas>();
        RectTransform* stickRt = engine::CreateUIObject("Stick", canvasRt);
        stickRt->SetPosition(Vector3(500, 500, 0));
        stick = stickRt->gameObject()->AddComponent<Joystick>();
        stick->thumb = engine::CreateUIObject("Thumb", stickRt);
        // The callbacks capture the fixture, so the counters and the list must live as long as the
        // stick can call them.
        stick->onDragBegin = [this]() { ++begins; };
        stick->onDrag = [this](Vector3 v) { outputs.push_back(v); };
        stick->onDragEnd = [this]() { ++ends; };
    }
    // Sets only the position, which is the one field these tests supply.
    static PointerEventData At(float x, float y) {
        PointerEventData e;
        e.SetPosition(Vector2(x, y));
        return e;
    }
    RectTransform* canvasRt = nullptr;
    engine::Canvas* canvas = nullptr;
    Joystick* stick = nullptr;
    int begins = 0, ends = 0;
    std::vector<Vector3> outputs;
};

TEST_F(JoystickTest, KnobStaysWithinRadiusAndOutputRunsAtPhysicsRate) {
    // 80 to the right of the stick but with a radius of 50: the knob stops at 50 and the output is
    // 1, not 80 / 50 = 1.6.
    PointerEventData e = At(580, 500);
    stick->OnBeginDrag(e);
    stick->OnDrag(e);
    EXPECT_EQ(begins, 1);
    EXPECT_EQ(stick->thumb->localPosition(), Vector3(50, 0, 0));
    EXPECT_EQ(stick->position, Vector2(1, 0));
    // Within the radius the output is proportional: 30 / 50 = 0.6.
    PointerEventData inside = At(500, 530);
    stick->OnDrag(inside);
    EXPECT_EQ(stick->position, Vector2(0, 0.6f));
    // Advances by three fixed steps' worth of time. At least two outputs are required, not exactly
    // three, which leaves room for rounding in the time accumulator.
    engine::Engine::Step(engine::Time::fixedDeltaTime() * 3.0f);
    ASSERT_GE(outputs.size(), 2u);
    // Output reports the latest position, although no drag event arrived during the step.
    EXPECT_EQ(outputs.back(), Vector3(0, 0.6f, 0));

    stick->OnEndDrag(inside);
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(stick->position, Vector2::Zero());
    EXPECT_EQ(stick->thumb->position(), Vector3(500, 500, 0));
    // Counted after the drag has ended. A stick that kept sending would add entries during the
    // next steps.
    const size_t before = outputs.size();
    Steps(3);
    EXPECT_EQ(outputs.size(), before);
}

TEST_F(JoystickTest, GainFollowsRadius) {
    // Gain does not rise steadily with the radius: 0.5 gives one third, 1.5 and 2 give zero, and
    // 50 gives the full 1. Keep these points when changing the formula.
    EXPECT_FLOAT_EQ(Joystick::Gain(50.0f), 1.0f);
    EXPECT_FLOAT_EQ(Joystick::Gain(1.5f), 0.0f);
    EXPECT_FLOAT_EQ(Joystick::Gain(2.0f), 0.0f);
    EXPECT_FLOAT_EQ(Joystick::Gain(0.5f), 1.0f / 3.0f);
    // A radius with zero gain: even a touch far outside leaves the output at zero.
    stick->radius = 1.5f;
    PointerEventData e = At(900, 900);
    stick->OnDrag(e);
    EXPECT_EQ(stick->position, Vector2::Zero());
    stick->radius = 0.0f;  // no room: centred, no division by zero
    stick->OnDrag(e);
    EXPECT_EQ(stick->position, Vector2::Zero());
    EXPECT_EQ(stick->thumb->localPosition(), Vector3::Zero());
}

TEST_F(JoystickTest, AreaShowsStickOnlyWhileTouched) {
    auto* area = canvasRt->gameObject()->AddComponent<JoystickArea>();
    area->joystick = stick;
    area->SetCanvas(canvas);
    // The area hides the stick once it has started, so a frame must pass before the check.
    Steps(1);
    EXPECT_FALSE(stick->gameObject()->activeSelf());
    PointerEventData down = At(200, 300);
    // Pressing both shows the stick and moves its centre under the finger, which makes later drag
    // distances count from (200, 300).
    area->OnPointerDown(down);
    EXPECT_TRUE(stick->gameObject()->activeSelf());
    EXPECT_EQ(stick->transform()->position(), Vector3(200, 300, 0));
    PointerEventData drag = At(220, 300);
    area->OnBeginDrag(drag);
    area->OnDrag(drag);
    // 20 to the right of the new centre with radius 50 gives 0.4. Measured from the old centre at
    // (500, 500), it would point left and down.
    EXPECT_EQ(stick->position, Vector2(0.4f, 0));
    // The area passes the drag end on to the stick, so the stick's own callback fires.
    area->OnEndDrag(drag);
    EXPECT_EQ(ends, 1);
    area->OnPointerUp(drag);
    EXPECT_FALSE(stick->gameObject()->activeSelf());
    // Releasing also moves the stick to the release point, even though it is hidden at the same
    // time.
    EXPECT_EQ(stick->transform()->position(), Vector3(220, 300, 0));
}

TEST_F(JoystickTest, AreaWithoutAutoHideOnlyMoves) {
    auto* area = canvasRt->gameObject()->AddComponent<JoystickArea>();
    area->joystick = stick;
    // Set before the first step, because the stick would otherwise be hidden when the area starts.
    area->autoHideJoystick = false;
    area->SetCanvas(canvas);
    Steps(1);
    EXPECT_TRUE(stick->gameObject()->activeSelf());
    PointerEventData up = At(10, 20);
    // No press came before this release; the move does not depend on one.
    area->OnPointerUp(up);
    EXPECT_TRUE(stick->gameObject()->activeSelf());
    EXPECT_EQ(stick->transform()->position(), Vector3(10, 20, 0));
    // In world space the pointer's screen coordinates are not used as a position, so the press
    // leaves the stick where it was.
    canvas->SetRenderMode(engine::RenderMode::WorldSpace);
    PointerEventData other = At(99, 99);
    area->OnPointerDown(other);
    EXPECT_EQ(stick->transform()->position(), Vector3(10, 20, 0));
}

}  // namespace
