/*
 * Turns pointer events into positions and offsets in screen coordinates, and separately moves an
 * object by held keys. A press sets the origin that later drags are measured from, and callbacks
 * left unset are skipped.
 */
#include "zedad/Kit/EasyTouch.h"

#include "engine/input/Input.h"
#include "zedad/Core/Ez.h"

namespace Zedad {

namespace {
engine::Vector3 ScreenPoint(const engine::PointerEventData& e) {
    return engine::Vector3(e.position().x, e.position().y, 0.0f);
}
}  // namespace

void EasyTouch::OnPointerDown(engine::PointerEventData& eventData) {
    IsTouch = true;
    StartPos = currentPos = lastPos = ScreenPoint(eventData);
    if (OnEventTouch) OnEventTouch(StartPos);
}

void EasyTouch::OnDrag(engine::PointerEventData& eventData) {
    // Drags without a preceding press are ignored, since they would have no valid start point.
    if (!IsTouch) return;
    pointerEventData = eventData;
    currentPos = ScreenPoint(eventData);
    // After a press at x 10, drags to 15 and then 18 give steps of 5 and 3, and offsets of 5 and
    // 8.
    D = currentPos - lastPos;
    V = currentPos - StartPos;
    if (OnEventDragV) OnEventDragV(V);
    if (OnEventDragD) OnEventDragD(D);
    if (OnEventDrag) OnEventDrag();
    lastPos = currentPos;
}

void EasyTouch::OnPointerUp(engine::PointerEventData& eventData) {
    // The callback runs before the flag is cleared, so a handler still sees IsTouch as true.
    if (OnEventRelease) OnEventRelease(ScreenPoint(eventData));
    IsTouch = false;
}

void EasyKeyboardController::Update() {
    static constexpr engine::KeyCode kKeys[6] = {engine::KeyCode::W, engine::KeyCode::S, engine::KeyCode::A,
                                                 engine::KeyCode::D, engine::KeyCode::Q, engine::KeyCode::E};
    for (size_t i = 0; i < 6; ++i) {
        if (engine::Input::GetKeyDown(kKeys[i]))
            arrMove[i] = true;
        else if (engine::Input::GetKeyUp(kKeys[i]))
            arrMove[i] = false;
    }
    const float s = value * Ez::TimeMod();
    // The entries follow the order of `kKeys`, so both arrays must change together. Held keys add
    // up: W with S cancels out.
    static const engine::Vector3 kSteps[6] = {{0, 0, 1}, {0, 0, -1}, {-1, 0, 0},
                                              {1, 0, 0}, {0, -1, 0}, {0, 1, 0}};
    engine::Transform* t = transform();
    for (size_t i = 0; i < 6; ++i)
        if (arrMove[i]) t->SetPosition(t->position() + kSteps[i] * s);
}

}  // namespace Zedad
