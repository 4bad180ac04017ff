/*
 * Switches toggles on and off, fades their graphic to match, and lets a group turn its other
 * members off. Clicks and submits reach Set, which writes the new value before telling the group;
 * the group then calls Set on the other toggles, and these nested calls stop there because they
 * find one toggle already on. Toggles join their group's list when enabled and leave it when
 * disabled.
 */
#include "engine/ui/Toggle.h"

#include <algorithm>

namespace engine {

void Toggle::SetGroup(ToggleGroup* group) {
    // Leaves the old group first, or the toggle would stay in both lists.
    if (ToggleGroup* old = mGroup.Get()) old->UnregisterToggle(this);
    mGroup = group;
    // A toggle that is not live yet is registered later, by InternalEnable.
    if (group != nullptr && isLive()) group->RegisterToggle(this);
    if (group != nullptr && mIsOn && isLive()) group->NotifyToggleOn(this);
}

void Toggle::InternalEnable() {
    Selectable::InternalEnable();
    if (ToggleGroup* g = mGroup.Get()) g->RegisterToggle(this);
    PlayEffect(true);
}

void Toggle::InternalDisable(bool ownerDeactivated) {
    if (ToggleGroup* g = mGroup.Get()) g->UnregisterToggle(this);
    Selectable::InternalDisable(ownerDeactivated);
}

void Toggle::Set(bool value, bool sendCallback) {
    if (mIsOn == value) return;
    mIsOn = value;
    ToggleGroup* g = mGroup.Get();
    if (g != nullptr && g->isActiveAndEnabled() && IsActive()) {
        // mIsOn already holds the new value, so AnyTogglesOn does not count a toggle being
        // switched off. If it was the last one on and the group forbids that, it goes back on.
        if (mIsOn || (!g->AnyTogglesOn() && !g->allowSwitchOff())) {
            mIsOn = true;
            g->NotifyToggleOn(this, sendCallback);
        }
    }
    PlayEffect(mToggleTransition == ToggleTransition::None);
    // A toggle forced back on no longer matches value, so its listeners hear nothing.
    if (sendCallback && mIsOn == value) mOnValueChanged.Invoke(mIsOn);
}

void Toggle::PlayEffect(bool instant) {
    Graphic* g = graphic();
    if (g == nullptr || g->gameObjectOrNull() == nullptr) return;
    g->CrossFadeAlpha(mIsOn ? 1.0f : 0.0f, instant ? 0.0f : 0.1f, true);
}

void Toggle::InternalToggle() {
    if (!IsActive() || !IsInteractable()) return;
    SetIsOn(!mIsOn);
}

void Toggle::OnPointerClick(PointerEventData& eventData) {
    if (eventData.button() != InputButton::Left) return;
    InternalToggle();
}

void Toggle::OnSubmit(BaseEventData&) { InternalToggle(); }

// ---- group ----

void ToggleGroup::RegisterToggle(Toggle* toggle) {
    if (toggle == nullptr) return;
    // SetGroup and InternalEnable can both register the same toggle; the scan keeps it listed
    // once.
    for (auto& r : mToggles)
        if (r.Get() == toggle) return;
    mToggles.emplace_back(toggle);
}

void ToggleGroup::UnregisterToggle(Toggle* toggle) {
    // Also drops references that no longer point to a toggle.
    mToggles.erase(std::remove_if(mToggles.begin(), mToggles.end(),
                                  [toggle](const Ref<Toggle>& r) { return !r || r.Get() == toggle; }),
                   mToggles.end());
}

// Returns a separate list, so listeners that register or unregister toggles do not disturb a loop
// over it.
std::vector<Toggle*> ToggleGroup::toggles() const {
    std::vector<Toggle*> out;
    for (auto& r : mToggles)
        if (Toggle* t = r.Get()) out.push_back(t);
    return out;
}

void ToggleGroup::NotifyToggleOn(Toggle* toggle, bool sendCallback) {
    for (Toggle* t : toggles()) {
        if (t == toggle) continue;
        if (sendCallback)
            t->SetIsOn(false);
        else
            t->SetIsOnWithoutNotify(false);
    }
}

bool ToggleGroup::AnyTogglesOn() const {
    for (Toggle* t : toggles())
        if (t->isOn()) return true;
    return false;
}

std::vector<Toggle*> ToggleGroup::ActiveToggles() const {
    std::vector<Toggle*> out;
    for (Toggle* t : toggles())
        if (t->isOn()) out.push_back(t);
    return out;
}

Toggle* ToggleGroup::GetFirstActiveToggle() const {
    auto on = ActiveToggles();
    return on.empty() ? nullptr : on.front();
}

void ToggleGroup::SetAllTogglesOff(bool sendCallback) {
    bool old = mAllowSwitchOff;
    // Without this, Set would turn the last toggle back on in an active group.
    mAllowSwitchOff = true;
    for (Toggle* t : toggles()) {
        if (sendCallback)
            t->SetIsOn(false);
        else
            t->SetIsOnWithoutNotify(false);
    }
    mAllowSwitchOff = old;
}

void ToggleGroup::EnsureValidState() {
    auto list = toggles();
    if (mAllowSwitchOff || list.empty() || AnyTogglesOn()) {
        // More than one on: keep the first.
        auto on = ActiveToggles();
        // Also applies when switch-off is allowed: that permits none on, not several.
        if (on.size() > 1) NotifyToggleOn(on.front());
        return;
    }
    list.front()->SetIsOn(true);
    // Set skips the group when either side is inactive, so the group is told directly here.
    NotifyToggleOn(list.front());
}

}  // namespace engine
