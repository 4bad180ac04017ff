/*
 * Keeps the switch's look in step with the toggle's on flag. Enabling draws the current state once
 * and then subscribes, so later value changes redraw through the same Refresh.
 */
#include "utilities/Components/CustomToggleSlider.h"

#include "engine/ui/Image.h"

namespace Utilities::Components {

engine::Delegate<void(bool)> CustomToggleSlider::Listener() {
    return engine::Delegate<void(bool)>::Bind(this, &CustomToggleSlider::OnValueChanged);
}

void CustomToggleSlider::OnEnable() {
    engine::Toggle::OnEnable();
    Refresh();
    onValueChanged().AddTransientListener(Listener());
}

void CustomToggleSlider::OnDisable() {
    engine::Toggle::OnDisable();
    // Listener() builds a new delegate on each call, so removal depends on equal object and
    // method, not on a stored handle.
    onValueChanged().RemoveListener(Listener());
}

void CustomToggleSlider::OnValueChanged(bool) { Refresh(); }

void CustomToggleSlider::Refresh() {
    const bool on = isOn();
    if (enableOnOffContent) {
        if (engine::GameObject* o = onObject.Get()) o->SetActive(on);
        if (engine::GameObject* o = offObject.Get()) o->SetActive(!on);
    }
    engine::RectTransform* knob = toggleTransform.Get();
    // Without a knob the on/off objects have still been switched; only position and colour are
    // skipped.
    if (knob == nullptr) return;
    knob->SetAnchoredPosition(on ? onPosition : offPosition);
    if (enableOnOffColor)
        if (auto* img = knob->gameObject()->GetComponent<engine::Image>()) img->SetColor(on ? onColor : offColor);
}

}  // namespace Utilities::Components
