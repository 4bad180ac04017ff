/*
 * Declares the base for interactive controls together with the value types that describe their
 * look. Derived controls feed it pointer and selection events; it reduces them to a
 * SelectionState, and the Transition mode decides which of the colour, sprite or trigger sets is
 * used to show it. The setters for these looks only store their argument, so a change appears at
 * the next state transition.
 */
#pragma once
// Selectables: interactive UI elements with a visual state (normal, highlighted, pressed, selected,
// disabled) shown through a colour tint, sprite swap or animation trigger. Their pointer handlers are
// virtual so derived controls can override them and chain to these.
#include <functional>
#include <string>

#include "engine/core/Ref.h"
#include "engine/core/ScriptBehaviour.h"
#include "engine/math/Color.h"
#include "engine/ui/EventInterfaces.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"

namespace engine {

// Tints for ColorTint mode. The chosen colour is multiplied by colorMultiplier and then faded to
// over fadeDuration, unless the transition is instant. The default disabledColor has the same grey
// as pressedColor and differs only in alpha.
struct ColorBlock {
    Color normalColor = Color::White();
    Color highlightedColor{0.9607843f, 0.9607843f, 0.9607843f, 1.0f};
    Color pressedColor{0.7843137f, 0.7843137f, 0.7843137f, 1.0f};
    Color selectedColor{0.9607843f, 0.9607843f, 0.9607843f, 1.0f};
    Color disabledColor{0.7843137f, 0.7843137f, 0.7843137f, 0.5019608f};
    float colorMultiplier = 1.0f;
    float fadeDuration = 0.1f;
    static ColorBlock DefaultColorBlock() { return {}; }
};

// Override sprites for SpriteSwap mode. Normal has no entry because it clears the override; an
// entry left empty gives a null sprite and so clears it too.
struct SpriteState {
    Ref<Sprite> highlightedSprite;
    Ref<Sprite> pressedSprite;
    Ref<Sprite> selectedSprite;
    Ref<Sprite> disabledSprite;
};

// Names passed to the animation trigger hook in Animation mode, one per state. Setting one to an
// empty string silences that state.
struct AnimationTriggers {
    std::string normalTrigger = "Normal";
    std::string highlightedTrigger = "Highlighted";
    std::string pressedTrigger = "Pressed";
    std::string selectedTrigger = "Selected";
    std::string disabledTrigger = "Disabled";
};

// A mode of None stops a pointer press from selecting the control, though the press itself is
// still recorded and shown.
struct Navigation {
    enum class Mode { None = 0, Horizontal = 1, Vertical = 2, Automatic = 3, Explicit = 4 };
    Mode mode = Mode::Automatic;
    static Navigation defaultNavigation() { return {}; }
};

class Selectable : public ScriptBehaviour,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public IPointerEnterHandler,
                   public IPointerExitHandler,
                   public ISelectHandler,
                   public IDeselectHandler {
public:
    // Exactly one mode applies at a time. SpriteSwap needs the target graphic to be an Image; with
    // another kind of graphic it has no effect.
    enum class Transition { None = 0, ColorTint = 1, SpriteSwap = 2, Animation = 3 };
    // Listed by number, not by priority: currentSelectionState tests Disabled first, then Pressed,
    // Selected and Highlighted.
    enum class SelectionState { Normal = 0, Highlighted = 1, Pressed = 2, Selected = 3, Disabled = 4 };

    Selectable() = default;
    Selectable(const Selectable&) = default;

    bool interactable() const { return mInteractable; }
    void SetInteractable(bool v);
    Transition transition() const { return mTransition; }
    void SetTransition(Transition t) { mTransition = t; }
    const ColorBlock& colors() const { return mColors; }
    void SetColors(const ColorBlock& c) { mColors = c; }
    const SpriteState& spriteState() const { return mSpriteState; }
    void SetSpriteState(const SpriteState& s) { mSpriteState = s; }
    const AnimationTriggers& animationTriggers() const { return mTriggers; }
    void SetAnimationTriggers(const AnimationTriggers& t) { mTriggers = t; }
    const Navigation& navigation() const { return mNavigation; }
    void SetNavigation(const Navigation& n) { mNavigation = n; }
    Graphic* targetGraphic() const { return mTargetGraphic.Get(); }
    void SetTargetGraphic(Graphic* g) { mTargetGraphic = g; }
    // The target graphic when it is an image.
    Image* image() const { return dynamic_cast<Image*>(mTargetGraphic.Get()); }
    // Shares its slot with SetTargetGraphic, so whichever was called last wins.
    void SetImage(Image* i) { mTargetGraphic = i; }

    // Interactable and allowed by every enclosing canvas group.
    bool IsInteractable() const;
    // On an active object and enabled.
    bool IsActive() const { return isActiveAndEnabled(); }
    // Needs the pointer down and still inside, and does not look at interactability, so it can
    // differ from currentSelectionState being Pressed.
    bool IsPressed() const;
    // False while pressed or selected, which matches the rank of Highlighted below those two
    // states.
    bool IsHighlighted() const;
    bool isPointerInside() const { return mPointerInside; }
    bool isPointerDown() const { return mPointerDown; }
    bool hasSelection() const { return mHasSelection; }
    SelectionState currentSelectionState() const;
    // Makes this the event system's selection.
    virtual void Select();

    void OnPointerDown(PointerEventData& eventData) override;
    void OnPointerUp(PointerEventData& eventData) override;
    void OnPointerEnter(PointerEventData& eventData) override;
    void OnPointerExit(PointerEventData& eventData) override;
    void OnSelect(BaseEventData& eventData) override;
    void OnDeselect(BaseEventData& eventData) override;

    // Where animation-trigger transitions go (the animation layer installs this).
    static void SetAnimationTriggerHook(std::function<void(GameObject*, const std::string&)> hook);

protected:
    // Overrides should chain to these: enabling shows the starting state and disabling clears the
    // input flags, so no stale press or hover survives until the next enable.
    void InternalEnable() override;
    void InternalDisable(bool ownerDeactivated) override;
    // Shows a state (override to add visuals; call this first).
    virtual void DoStateTransition(SelectionState state, bool instant);
    // Call after changing anything the state depends on. It does nothing while inactive, and
    // otherwise runs a non-instant transition.
    void EvaluateAndTransitionToSelectionState();
    void InstantClearState();

private:
    bool mInteractable = true;
    Transition mTransition = Transition::ColorTint;
    ColorBlock mColors;
    SpriteState mSpriteState;
    AnimationTriggers mTriggers;
    Navigation mNavigation;
    Ref<Graphic> mTargetGraphic;
    // Raw input, kept up to date even while the control is not interactable, so the right state
    // can be shown once it becomes so again.
    bool mPointerInside = false;
    bool mPointerDown = false;
    bool mHasSelection = false;
};

}  // namespace engine
