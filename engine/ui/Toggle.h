#pragma once
// On/off toggles and the groups that keep at most one (or exactly one) of their toggles on.
#include <vector>

#include "engine/core/Ref.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UIEvent.h"

namespace engine {

class ToggleGroup;

class Toggle : public Selectable, public IPointerClickHandler, public ISubmitHandler {
public:
    enum class ToggleTransition { None = 0, Fade = 1 };
    using ToggleEvent = UIEvent<bool>;

    Toggle() = default;
    Toggle(const Toggle&) = default;

    bool isOn() const { return mIsOn; }
    // Raises onValueChanged when the value changes (a group may keep its last toggle on).
    void SetIsOn(bool value) { Set(value, true); }
    void SetIsOnWithoutNotify(bool value) { Set(value, false); }
    ToggleGroup* group() const { return mGroup.Get(); }
    void SetGroup(ToggleGroup* group);
    // The checkmark shown while on.
    Graphic* graphic() const { return mGraphic.Get(); }
    void SetGraphic(Graphic* g) { mGraphic = g; PlayEffect(true); }
    ToggleTransition toggleTransition() const { return mToggleTransition; }
    void SetToggleTransition(ToggleTransition t) { mToggleTransition = t; }
    ToggleEvent& onValueChanged() { return mOnValueChanged; }

    void OnPointerClick(PointerEventData& eventData) override;
    void OnSubmit(BaseEventData& eventData) override;

protected:
    void InternalEnable() override;
    void InternalDisable(bool ownerDeactivated) override;
    // Flips the value when active and interactable.
    void InternalToggle();

private:
    void Set(bool value, bool sendCallback);
    void PlayEffect(bool instant);

    bool mIsOn = true;
    Ref<ToggleGroup> mGroup;
    Ref<Graphic> mGraphic;
    ToggleTransition mToggleTransition = ToggleTransition::Fade;
    ToggleEvent mOnValueChanged;
};

class ToggleGroup : public ScriptBehaviour {
public:
    ToggleGroup() = default;
    ToggleGroup(const ToggleGroup&) = default;

    bool allowSwitchOff() const { return mAllowSwitchOff; }
    void SetAllowSwitchOff(bool v) { mAllowSwitchOff = v; }

    void RegisterToggle(Toggle* toggle);
    void UnregisterToggle(Toggle* toggle);
    // Turns every other toggle of the group off.
    void NotifyToggleOn(Toggle* toggle, bool sendCallback = true);
    bool AnyTogglesOn() const;
    std::vector<Toggle*> ActiveToggles() const;
    Toggle* GetFirstActiveToggle() const;
    void SetAllTogglesOff(bool sendCallback = true);
    // Without switch-off, a group with toggles keeps one on.
    void EnsureValidState();
    std::vector<Toggle*> toggles() const;

    void Start() override { EnsureValidState(); }

private:
    bool mAllowSwitchOff = false;
    std::vector<Ref<Toggle>> mToggles;
};

}  // namespace engine
