/*
 * Turns drag events into a knob position and a scaled two-axis output, which FixedUpdate then
 * reports. The area component receives the touch, moves the stick under it and forwards the drag,
 * so the offset is measured from the point where the finger landed. The output lives in
 * `position`: OnDrag writes it, OnEndDrag zeroes it and FixedUpdate reads it.
 */
#include "utilities/Components/Joystick.h"

#include <algorithm>

#include "engine/ui/RectTransformUtility.h"
#include "utilities/Common/ComponentExtension.h"

using engine::PointerEventData;
using engine::RectTransform;
using engine::Vector2;
using engine::Vector3;
using Utilities::Common::ComponentExtension;

namespace Utilities::Components {

// ---- Joystick ----

float Joystick::Gain(float r) {
    // Avoids dividing by zero. Elsewhere the clamp shapes the result: a radius of 50 gives 49/48,
    // cut to 1; 1.5 gives -1, raised to 0; 0.5 gives about 0.33.
    if (r == 2.0f) return 0.0f;
    return std::clamp((1.0f - r) / (2.0f - r), 0.0f, 1.0f);
}

void Joystick::OnBeginDrag(PointerEventData&) {
    if (onDragBegin) onDragBegin();
}

void Joystick::OnDrag(PointerEventData& eventData) {
    RectTransform* knob = thumb.Get();
    auto* own = dynamic_cast<RectTransform*>(transform());
    if (knob == nullptr || own == nullptr) return;
    Vector3 world;
    // If the pointer cannot be projected onto the stick's plane, the knob stays put and the output
    // is recomputed from where it is.
    if (engine::RectTransformUtility::ScreenPointToWorldPointInRectangle(own, eventData.position(),
                                                                         eventData.pressEventCamera(), world))
        knob->SetPosition(world);
    // Written as a negation so that a NaN radius is caught along with zero and negative ones,
    // before the divisions below.
    if (!(radius > 0.0f)) {
        // No room to move: the knob stays centred and the output is zero.
        knob->SetLocalPosition(Vector3::Zero());
        position = Vector2::Zero();
        return;
    }
    // Read back after the world move, because the limit is measured from the stick's centre. With
    // radius 50, a local (60, 80) has length 100, is scaled to (30, 40) and yields (0.6, 0.8) at
    // gain 1.
    Vector3 local = knob->localPosition();
    const float len = Vector2(local.x, local.y).Magnitude();
    if (len > radius) {
        local.x *= radius / len;
        local.y *= radius / len;
        knob->SetLocalPosition(local);
    }
    const float k = Gain(radius);
    position = Vector2(local.x / radius * k, local.y / radius * k);
}

void Joystick::OnEndDrag(PointerEventData&) {
    // Cleared before onDragEnd fires, so a handler that reads the output already sees the stick at
    // rest.
    position = Vector2::Zero();
    if (RectTransform* knob = thumb.Get()) knob->SetPosition(transform()->position());
    if (onDragEnd) onDragEnd();
}

void Joystick::FixedUpdate() {
    // Compares squared lengths to spare a root; 1e-10 corresponds to an offset of 0.00001.
    if (position.SqrMagnitude() >= 1e-10f && onDrag) onDrag(Vector3(position.x, position.y, 0.0f));
}

// ---- JoystickArea ----

void JoystickArea::Start() {
    if (autoHideJoystick) ComponentExtension::SetActive(joystick.Get(), false);
}

void JoystickArea::MoveStickTo(const PointerEventData& eventData) {
    Joystick* stick = joystick.Get();
    engine::Canvas* c = canvas.Get();
    if (stick == nullptr || c == nullptr) return;
    // On an overlay canvas, screen pixels serve directly as the position; a camera canvas needs
    // the world point the pointer hit. In other render modes the stick stays where it is.
    if (c->renderMode() == engine::RenderMode::ScreenSpaceOverlay) {
        stick->transform()->SetPosition(Vector3(eventData.position().x, eventData.position().y, 0.0f));
    } else if (c->renderMode() == engine::RenderMode::ScreenSpaceCamera) {
        stick->transform()->SetPosition(eventData.pointerCurrentRaycast().worldPosition);
    }
}

void JoystickArea::OnPointerDown(PointerEventData& eventData) {
    if (autoHideJoystick) ComponentExtension::SetActive(joystick.Get(), true);
    MoveStickTo(eventData);
}

void JoystickArea::OnPointerUp(PointerEventData& eventData) {
    // The stick also moves on release, which shows when auto-hide is off: it then rests where the
    // finger was lifted.
    MoveStickTo(eventData);
    if (autoHideJoystick) ComponentExtension::SetActive(joystick.Get(), false);
}

void JoystickArea::OnBeginDrag(PointerEventData& eventData) {
    if (Joystick* s = joystick.Get()) s->OnBeginDrag(eventData);
}

void JoystickArea::OnDrag(PointerEventData& eventData) {
    if (Joystick* s = joystick.Get()) s->OnDrag(eventData);
}

void JoystickArea::OnEndDrag(PointerEventData& eventData) {
    if (Joystick* s = joystick.Get()) s->OnEndDrag(eventData);
}

}  // namespace Utilities::Components
