#pragma once
// A panel: a panel stack node that shows and hides itself through routines across frames on the
// scheduler host (so they go on while the panel's object is inactive), with will/did events, a
// transition lock, locking against pops, optional effect routines and one-time panels that destroy
// themselves after their hide.
#include <functional>
#include <memory>
#include <type_traits>

#include "engine/core/Delegate.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/math/Vector2.h"
#include "utilities/UI/PanelStack.h"

namespace engine {
class Animator;
class Button;
class Canvas;
class CanvasGroup;
class RectTransform;
}  // namespace engine

namespace Utilities::Pattern::UI {

class PanelController : public PanelStack {
public:
    PanelController();
    // Copies the editor fields; run-time state (flags, caches, routines, event handlers) starts fresh.
    PanelController(const PanelController& other);
    ~PanelController() override = default;

    // Editor fields.
    // One-time panel: made fresh from its stored template by each push and destroyed after its hide.
    bool useOnce = false;
    // Run IE_ShowFX / IE_HideFX and let the transition lock switch the canvas group's interactivity.
    bool enableFXTransition = false;
    // The panel carries its own canvas.
    bool nested = true;
    engine::Ref<engine::Button> btnBack;
    engine::Ref<engine::Button> bgBack;

    engine::Event<> onWillShow;
    engine::Event<> onWillHide;
    engine::Event<> onDidShow;
    engine::Event<> onDidHide;

    bool IsShowing() const { return mIsShowing; }
    bool IsTransiting() const { return mIsTransiting; }
    bool IsLock() const { return mIsLock; }
    // Found or added on first use.
    engine::CanvasGroup* CanvasGroup();
    // Found or added on first use, after making sure the object has a graphic raycaster.
    engine::Canvas* Canvas();

    // Creation callback: parent link, back-button listeners, the animator.
    void Awake() override;

    // Starts the hide routine when the object is active; otherwise nothing happens and the callback is
    // never called.
    virtual void Hide(std::function<void()> OnDidHide = nullptr);
    virtual engine::Routine IE_HideFX();
    virtual void BeforeHiding();
    virtual void AfterHiding();
    // Starts the show routine when the object is inactive; otherwise nothing happens and the callback
    // is never called.
    virtual void Show(std::function<void()> pOnDidShow = nullptr);
    virtual engine::Routine IE_ShowFX();
    virtual void BeforeShowing();
    virtual void AfterShowing();
    // Disable callback: clears the lock and the showing flag.
    void OnDisable() override;
    // Editor validation: a nested panel gets a canvas and a graphic raycaster.
    virtual void OnValidate();
    // With a parent: the parent closes its deepest open panel; a root passes it to its top panel.
    virtual void Back();
    virtual void BtnBack_Pressed();
    // Called once on each instance that CreatePanel makes.
    virtual void Init();

    // For a stack waiting on the hide just started: when a show stops that hide before its end (its
    // callback and did-hide event then never run), `onCutShort` runs once the panel is shown again, so
    // the stack's operation still completes.
    void OnHideCutShort(std::function<void()> onCutShort);

    void LockWhileTransiting(bool value);
    void Lock(bool pLock);
    // False when this panel or one of the panels on its own stack is locked.
    bool CanPop() const;
    // False for a stored template; else active in the hierarchy and enabled.
    bool IsActiveAndEnabled() const;

protected:
    bool mIsShowing = false;
    bool mIsTransiting = false;
    bool mIsLock = false;
    engine::Ref<engine::CanvasGroup> mCanvasGroup;
    engine::Ref<engine::Canvas> mCanvas;
    // The hide routine last started.
    engine::Coroutine waitHide;
    engine::Ref<engine::Animator> _animator;

private:
    // The stack's follow-up for the hide in `mHideCutShortOf`, and the one due after a show cut it short.
    std::function<void()> mHideCutShort;
    engine::Coroutine mHideCutShortOf;
    std::function<void()> mCutShortPending;

    // The routines hold the panel alive and end early once it is destroyed.
    static engine::Routine ShowRoutine(std::shared_ptr<PanelController> self, std::function<void()> pOnDidShow);
    static engine::Routine HideRoutine(std::shared_ptr<PanelController> self, std::function<void()> OnDidHide);
    std::shared_ptr<PanelController> SelfHandle();
};

// A slide and fade helper for one panel. It does not animate: each call sets the end values at once.
class TransitionFX {
public:
    TransitionFX(PanelController* pPanel, engine::Vector2 defaultPosition);

    engine::Ref<PanelController> panel;

    // Puts the panel just off the root's left edge, then back at its default x.
    void TransitLeftToMid(float pTime);
    // Puts the panel at its default x, then just off the root's right edge.
    void TransitMidToRight(float pTime);
    // Sets the panel's canvas-group alpha to 1.
    void Fade(float pFrom, float pTo, float pTime);

private:
    // Root width, own width and pivot x; false (logged) when a rectangle is missing.
    bool Measure(engine::RectTransform*& own, float& rootWidth) const;

    engine::Vector2 mDefaultAnchoredPosition;
};

// ---- generic helpers of PanelStack ----

template <class T>
T* PanelStack::CreatePanel(engine::Ref<T>& pPanel) {
    static_assert(std::is_base_of_v<PanelController, T>, "CreatePanel needs a panel type");
    T* original = pPanel.Get();
    if (original == nullptr) return nullptr;
    if (IsOnceUse(original)) {
        // The field keeps the template, so every call makes a fresh copy.
        return dynamic_cast<T*>(MakeCopy(original));
    }
    if (IsStoredTemplate(original)) {
        T* copy = dynamic_cast<T*>(MakeCopy(original));
        pPanel = copy;
        return copy;
    }
    return original;
}

template <class T>
T* PanelStack::GetCachedPanel(T* pOriginal) const {
    static_assert(std::is_base_of_v<PanelController, T>, "GetCachedPanel needs a panel type");
    if (pOriginal == nullptr || pOriginal->IsDestroyed()) return nullptr;
    if (!IsOnceUse(pOriginal)) return pOriginal;
    auto it = mCachedOnceUsePanels.find(pOriginal->GetInstanceID());
    if (it == mCachedOnceUsePanels.end()) return nullptr;
    return dynamic_cast<T*>(it->second.Get());
}

template <class T>
T* PanelStack::PushPanel(engine::Ref<T>& pPanel, bool keepCurrentInStack, bool onlyInactivePanel,
                         bool sameTimePopAndPush) {
    T* panel = CreatePanel(pPanel);
    PushPanel(static_cast<PanelController*>(panel), keepCurrentInStack, onlyInactivePanel, sameTimePopAndPush);
    return panel;
}

template <class T>
T* PanelStack::PushPanelToTop(engine::Ref<T>& pPanel) {
    T* panel = CreatePanel(pPanel);
    PushPanelToTop(static_cast<PanelController*>(panel));
    return panel;
}

}  // namespace Utilities::Pattern::UI
