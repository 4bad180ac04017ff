#pragma once
// A drag pad on a UI element: where a touch began, each drag step and where it was released, reported
// through plain callbacks.
#include <array>
#include <functional>

#include "engine/core/ScriptBehaviour.h"
#include "engine/math/Vector3.h"
#include "engine/ui/EventInterfaces.h"

namespace Zedad {

class EasyTouch : public engine::ScriptBehaviour,
                  public engine::IPointerDownHandler,
                  public engine::IPointerUpHandler,
                  public engine::IPointerExitHandler,
                  public engine::IDragHandler {
public:
    bool IsTouch = false;
    std::function<void(engine::Vector3)> OnEventTouch;
    std::function<void()> OnEventDrag;
    std::function<void(engine::Vector3)> OnEventDragV;
    std::function<void(engine::Vector3)> OnEventDragD;
    std::function<void(engine::Vector3)> OnEventRelease;
    engine::Vector3 StartPos;
    engine::PointerEventData pointerEventData;
    engine::Vector3 currentPos;
    engine::Vector3 lastPos;
    engine::Vector3 V;  // offset from the start
    engine::Vector3 D;  // step since the last drag event

    void OnPointerDown(engine::PointerEventData& eventData) override;
    void OnDrag(engine::PointerEventData& eventData) override;
    void OnPointerUp(engine::PointerEventData& eventData) override;
    // A drag that leaves the element goes on until the pointer is released.
    void OnPointerExit(engine::PointerEventData&) override {}
};

// Moves its object with W/S (z), A/D (x) and Q/E (y) at `value` units a second.
class EasyKeyboardController : public engine::ScriptBehaviour {
public:
    std::array<bool, 6> arrMove{};
    float value = 1.0f;

    void Update() override;
};

}  // namespace Zedad
