/*
 * Redraws a tab from its on flag whenever it is enabled or its value changes. A click passes the
 * lock test first, then goes to the base toggle, whose value change comes back through the
 * listener to Refresh. Start looks up the group that Refresh later asks to move the highlight.
 */
#include "utilities/Components/CustomToggleTab.h"

#include <cmath>

#include "utilities/Common/ComponentExtension.h"

using Utilities::Common::ComponentExtension;

namespace Utilities::Components {

engine::Delegate<void(bool)> CustomToggleTab::Listener() {
    return engine::Delegate<void(bool)>::Bind(this, &CustomToggleTab::OnValueChanged);
}

void CustomToggleTab::Start() {
    engine::Toggle::Start();
    // The cast gives null for a plain toggle group or none, and Refresh then leaves the highlight
    // alone.
    mCustomToggleGroup = dynamic_cast<CustomToggleGroup*>(group());
    mIsOn = isOn();
}

void CustomToggleTab::OnEnable() {
    engine::Toggle::OnEnable();
    onValueChanged().AddTransientListener(Listener());
    Refresh();
}

void CustomToggleTab::OnDisable() {
    engine::Toggle::OnDisable();
    onValueChanged().RemoveListener(Listener());
}

void CustomToggleTab::OnPointerClick(engine::PointerEventData& eventData) {
    if (isLocked) {
        if (OnClickOnLock) OnClickOnLock();
        return;
    }
    engine::Toggle::OnPointerClick(eventData);
}

void CustomToggleTab::OnValueChanged(bool) { Refresh(); }

void CustomToggleTab::Refresh() {
    const bool on = isOn();
    for (const auto& c : contentsInActive) ComponentExtension::SetActive(c.Get(), on);
    for (const auto& c : contentsInDeactive) ComponentExtension::SetActive(c.Get(), !on);
    engine::Image* bg = imgBackground.Get();
    if (enableBgSpriteSwitch && bg != nullptr) bg->SetSprite(on ? sptActiveBackground.Get() : sptInactiveBackground.Get());
    auto* own = dynamic_cast<engine::RectTransform*>(transform());
    if (enableSizeSwitch && own != nullptr) own->SetSizeDelta(on ? sizeActive : sizeDeactive);
    if (enableBgColorSwitch && bg != nullptr) bg->SetColor(on ? colorActiveBackground : colorInactiveBackground);
    // Null labels are dropped here once, so both loops below can use the pointers unchecked.
    std::vector<engine::Text*> labels;
    if (engine::Text* t = txtLabel.Get()) labels.push_back(t);
    for (const auto& l : additionalLabels)
        if (engine::Text* t = l.Get()) labels.push_back(t);
    if (enableTextColorSwitch)
        for (engine::Text* t : labels) t->SetColor(on ? colorActiveText : colorInactiveText);
    // Halves round away from zero: 14.5 becomes 15.
    if (enableFontSizeSwitch)
        for (engine::Text* t : labels)
            t->SetFontSize(static_cast<int>(std::lround(on ? fontSizeActive : fontSizeInactive)));
    // Must come after the size switch, because SetTarget copies this tab's current size; earlier,
    // the highlight would get the old one.
    if (CustomToggleGroup* g = mCustomToggleGroup.Get(); g != nullptr && on) g->SetTarget(own, tweenTime);
}

}  // namespace Utilities::Components
