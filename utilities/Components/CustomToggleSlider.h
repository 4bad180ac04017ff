/*
 * Each Refresh reads the public settings afresh, so a value changed from code shows only after the
 * next toggle, enable or explicit Refresh.
 */
#pragma once
// An on/off switch whose knob jumps between two anchored positions, with optional on/off objects and
// knob colours.
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"

namespace Utilities::Components {

class CustomToggleSlider : public engine::Toggle {
public:
    CustomToggleSlider() = default;
    CustomToggleSlider(const CustomToggleSlider&) = default;

    engine::Ref<engine::Text> txtLabel;
    engine::Ref<engine::RectTransform> toggleTransform;
    // Relative to the knob's anchors, not world positions.
    engine::Vector2 onPosition;
    engine::Vector2 offPosition;
    // Gates only the two objects below; the knob moves either way.
    bool enableOnOffContent = false;
    engine::Ref<engine::GameObject> onObject;
    engine::Ref<engine::GameObject> offObject;
    // Needs an Image on the knob's own object; without one the colours are ignored.
    bool enableOnOffColor = false;
    engine::Color onColor;
    engine::Color offColor;

    void OnEnable() override;
    void OnDisable() override;
    void Refresh();
    void OnValueChanged(bool pIsOn);

private:
    engine::Delegate<void(bool)> Listener();
};

}  // namespace Utilities::Components
