/*
 * Keeps three input flags (pointer inside, pointer down, selected) and turns them into one visual
 * state. The event handlers change a flag and then call EvaluateAndTransitionToSelectionState,
 * which picks the state by priority and passes it to DoStateTransition to be shown as a tint,
 * sprite or trigger. Enabling shows the current state at once, while disabling wipes the flags and
 * the tint or sprite override.
 */
#include "engine/ui/Selectable.h"

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"

namespace engine {

namespace {
// A function-local static is built on first use, so the hook can be installed even during static
// initialisation of another source file.
std::function<void(GameObject*, const std::string&)>& TriggerHook() {
    static std::function<void(GameObject*, const std::string&)> hook;
    return hook;
}
}  // namespace

void Selectable::SetAnimationTriggerHook(std::function<void(GameObject*, const std::string&)> hook) {
    TriggerHook() = std::move(hook);
}

void Selectable::SetInteractable(bool v) {
    if (mInteractable == v) return;
    mInteractable = v;
    if (!v) {
        // mInteractable is already false here, so an OnDeselect arriving from this call resolves
        // to Disabled, not to Normal.
        if (EventSystem* es = EventSystem::current(); es && es->currentSelectedGameObject() == gameObjectOrNull())
            es->SetSelectedGameObject(nullptr);
    }
    EvaluateAndTransitionToSelectionState();
}

bool Selectable::IsInteractable() const {
    if (!mInteractable) return false;
    GameObject* go = gameObjectOrNull();
    return go != nullptr && CanvasGroup::AllowsInteraction(go);
}

bool Selectable::IsPressed() const { return IsActive() && mPointerInside && mPointerDown; }

bool Selectable::IsHighlighted() const { return IsActive() && mPointerInside && !mPointerDown && !mHasSelection; }

// The order of the tests is the priority: a pressed control that is also selected shows Pressed.
// Pressed does not need the pointer inside, so it holds while the pointer is dragged off with the
// button down; IsPressed is stricter and turns false there.
Selectable::SelectionState Selectable::currentSelectionState() const {
    if (!IsInteractable()) return SelectionState::Disabled;
    if (mPointerDown) return SelectionState::Pressed;
    if (mHasSelection) return SelectionState::Selected;
    if (mPointerInside) return SelectionState::Highlighted;
    return SelectionState::Normal;
}

void Selectable::Select() {
    EventSystem* es = EventSystem::current();
    // Does nothing while the event system is in the middle of a selection change, so a selection
    // callback cannot start a nested one.
    if (es == nullptr || es->alreadySelecting()) return;
    es->SetSelectedGameObject(gameObject());
}

void Selectable::InternalEnable() {
    // Calls DoStateTransition directly because it checks only that the object is active in the
    // hierarchy, whereas the Evaluate path also needs this component to count as enabled. Instant,
    // so no fade from an old tint is seen.
    DoStateTransition(currentSelectionState(), true);
    ScriptBehaviour::InternalEnable();
}

void Selectable::InternalDisable(bool ownerDeactivated) {
    InstantClearState();
    ScriptBehaviour::InternalDisable(ownerDeactivated);
}

// Resets the flags even without an owner object, then removes the visual directly instead of
// showing the Normal state: the tint goes to white whatever normalColor is. An animation
// transition gets no trigger here.
void Selectable::InstantClearState() {
    mPointerInside = false;
    mPointerDown = false;
    mHasSelection = false;
    GameObject* go = gameObjectOrNull();
    if (go == nullptr) return;
    if (mTransition == Transition::ColorTint) {
        if (Graphic* g = targetGraphic()) g->CrossFadeColor(Color::White(), 0.0f, true, true);
    } else if (mTransition == Transition::SpriteSwap) {
        if (Image* img = image()) img->SetOverrideSprite(nullptr);
    }
}

void Selectable::EvaluateAndTransitionToSelectionState() {
    if (!IsActive()) return;
    DoStateTransition(currentSelectionState(), false);
}

void Selectable::DoStateTransition(SelectionState state, bool instant) {
    GameObject* go = gameObjectOrNull();
    if (go == nullptr || !go->activeInHierarchy()) return;
    // These defaults are the Normal look; a null sprite removes the override.
    Color tint = mColors.normalColor;
    Sprite* sprite = nullptr;
    const std::string* trigger = &mTriggers.normalTrigger;
    switch (state) {
        case SelectionState::Normal:
            break;
        case SelectionState::Highlighted:
            tint = mColors.highlightedColor;
            sprite = mSpriteState.highlightedSprite.Get();
            trigger = &mTriggers.highlightedTrigger;
            break;
        case SelectionState::Pressed:
            tint = mColors.pressedColor;
            sprite = mSpriteState.pressedSprite.Get();
            trigger = &mTriggers.pressedTrigger;
            break;
        case SelectionState::Selected:
            tint = mColors.selectedColor;
            sprite = mSpriteState.selectedSprite.Get();
            trigger = &mTriggers.selectedTrigger;
            break;
        case SelectionState::Disabled:
            tint = mColors.disabledColor;
            sprite = mSpriteState.disabledSprite.Get();
            trigger = &mTriggers.disabledTrigger;
            break;
    }
    switch (mTransition) {
        case Transition::None:
            break;
        case Transition::ColorTint:
            if (Graphic* g = targetGraphic())
                g->CrossFadeColor(tint * mColors.colorMultiplier, instant ? 0.0f : mColors.fadeDuration, true, true);
            break;
        case Transition::SpriteSwap:
            if (Image* img = image()) img->SetOverrideSprite(sprite);
            break;
        case Transition::Animation:
            // An empty trigger name, or no installed hook, means nothing is sent.
            if (TriggerHook() && !trigger->empty()) TriggerHook()(go, *trigger);
            break;
    }
}

void Selectable::OnPointerDown(PointerEventData& eventData) {
    if (eventData.button() != InputButton::Left) return;
    // Selection comes before mPointerDown is set, so a resulting OnSelect evaluates without the
    // press, and the call at the end then moves on to Pressed.
    if (IsInteractable() && mNavigation.mode != Navigation::Mode::None) {
        EventSystem* es = eventData.eventSystem() ? eventData.eventSystem() : EventSystem::current();
        if (es != nullptr && !es->alreadySelecting()) es->SetSelectedGameObject(gameObject(), eventData);
    }
    // Recorded even when not interactable. The state still resolves to Disabled, but a control
    // enabled while the button is held will show Pressed.
    mPointerDown = true;
    EvaluateAndTransitionToSelectionState();
}

void Selectable::OnPointerUp(PointerEventData& eventData) {
    if (eventData.button() != InputButton::Left) return;
    mPointerDown = false;
    EvaluateAndTransitionToSelectionState();
}

void Selectable::OnPointerEnter(PointerEventData&) {
    mPointerInside = true;
    EvaluateAndTransitionToSelectionState();
}

void Selectable::OnPointerExit(PointerEventData&) {
    mPointerInside = false;
    EvaluateAndTransitionToSelectionState();
}

void Selectable::OnSelect(BaseEventData&) {
    mHasSelection = true;
    EvaluateAndTransitionToSelectionState();
}

void Selectable::OnDeselect(BaseEventData&) {
    mHasSelection = false;
    EvaluateAndTransitionToSelectionState();
}

}  // namespace engine
