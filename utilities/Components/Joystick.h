#pragma once
// An on-screen stick: the knob follows the finger within `radius` and the stick reports its offset at
// the physics rate while held off centre. `JoystickArea` moves the stick to where the finger comes
// down, shows it only while touched and passes the drag on.
#include <functional>

#include "engine/core/Ref.h"
#include "engine/core/ScriptBehaviour.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventInterfaces.h"
#include "engine/ui/RectTransform.h"

namespace Utilities::Components {

class Joystick : public engine::ScriptBehaviour,
                 public engine::IBeginDragHandler,
                 public engine::IDragHandler,
                 public engine::IEndDragHandler {
public:
    Joystick() = default;
    Joystick(const Joystick&) = default;

    std::function<void()> onDragBegin = []() {};
    std::function<void(engine::Vector3)> onDrag = [](engine::Vector3) {};
    std::function<void()> onDragEnd = []() {};
    // Must be a child of the stick.
    engine::Ref<engine::RectTransform> thumb;
    float radius = 50.0f;
    // The knob's offset over the radius, times the gain.
    engine::Vector2 position;

    void OnBeginDrag(engine::PointerEventData& eventData) override;
    void OnDrag(engine::PointerEventData& eventData) override;
    void OnEndDrag(engine::PointerEventData& eventData) override;
    void FixedUpdate() override;

    // clamp((1 - radius) / (2 - radius), 0, 1); 0 for a radius of exactly 2.
    static float Gain(float radius);
};

class JoystickArea : public engine::ScriptBehaviour,
                     public engine::IPointerDownHandler,
                     public engine::IPointerUpHandler,
                     public engine::IBeginDragHandler,
                     public engine::IDragHandler,
                     public engine::IEndDragHandler {
public:
    JoystickArea() = default;
    JoystickArea(const JoystickArea&) = default;

    engine::Ref<engine::Canvas> canvas;
    engine::Ref<Joystick> joystick;
    bool autoHideJoystick = true;

    void SetCanvas(engine::Canvas* pSanvas) { canvas = pSanvas; }

    void Start() override;
    void OnPointerDown(engine::PointerEventData& eventData) override;
    void OnPointerUp(engine::PointerEventData& eventData) override;
    void OnBeginDrag(engine::PointerEventData& eventData) override;
    void OnDrag(engine::PointerEventData& eventData) override;
    void OnEndDrag(engine::PointerEventData& eventData) override;

private:
    void MoveStickTo(const engine::PointerEventData& eventData);
};

}  // namespace Utilities::Components
