/*
 * Runs the show and hide of one panel as coroutines over several frames and reports back to the
 * owning stack through callbacks. A show raises the flags, stops a hide still in progress,
 * switches the object on, plays the optional effect and unlocks a frame later. A hide waits,
 * closes the child panels, plays its effect, switches the object off and reports a frame later.
 * Both share the showing and transiting flags and the handle of the last hide, by which a show
 * finds the hide to stop. The helper at the end places one panel against its root.
 */
#include "utilities/UI/PanelController.h"

#include <utility>

#include "engine/base/Log.h"
#include "engine/core/GameObject.h"
#include "engine/render/Animator.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "utilities/Common/CoroutineUtil.h"

namespace Utilities::Pattern::UI {

using Utilities::Common::CoroutineUtil;

PanelController::PanelController() = default;

// Members not listed here start from their default initializers, so a new editor field must be
// added to this list or copies will silently lose its value.
PanelController::PanelController(const PanelController& other)
    : PanelStack(other),
      useOnce(other.useOnce),
      enableFXTransition(other.enableFXTransition),
      nested(other.nested),
      btnBack(other.btnBack),
      bgBack(other.bgBack) {}

std::shared_ptr<PanelController> PanelController::SelfHandle() {
    return std::static_pointer_cast<PanelController>(shared_from_this());
}

// ---- cached components ----

engine::CanvasGroup* PanelController::CanvasGroup() {
    if (!mCanvasGroup) mCanvasGroup = gameObject()->GetOrAddComponent<engine::CanvasGroup>();
    return mCanvasGroup.Get();
}

engine::Canvas* PanelController::Canvas() {
    if (!mCanvas) {
        gameObject()->GetOrAddComponent<engine::GraphicRaycaster>();
        mCanvas = gameObject()->GetOrAddComponent<engine::Canvas>();
    }
    return mCanvas.Get();
}

// ---- lifecycle ----

void PanelController::Awake() {
    PanelStack::Awake();
    // Transient listeners stay with this component: a copy of the button does not call the original.
    if (engine::Button* b = btnBack.Get())
        b->onClick().AddTransientListener(engine::Delegate<void()>::Bind(this, &PanelController::BtnBack_Pressed));
    if (engine::Button* b = bgBack.Get())
        b->onClick().AddTransientListener(engine::Delegate<void()>::Bind(this, &PanelController::BtnBack_Pressed));
    if (engine::Animator* a = GetComponent<engine::Animator>()) _animator = a;
}

void PanelController::OnDisable() {
    LockWhileTransiting(false);
    mIsShowing = false;
}

void PanelController::OnValidate() {
    if (!nested) return;
    engine::GameObject* go = gameObject();
    if (go->GetComponent<engine::Canvas>() == nullptr) go->AddComponent<engine::Canvas>();
    if (go->GetComponent<engine::GraphicRaycaster>() == nullptr) go->AddComponent<engine::GraphicRaycaster>();
}

void PanelController::Init() {}

// ---- lock ----

void PanelController::LockWhileTransiting(bool value) {
    // Set ahead of the early return, so IsTransiting also holds for panels that run no effects.
    mIsTransiting = value;
    if (!enableFXTransition) return;
    // Unlocking never needs a new group (a fresh one is interactable), which also keeps the disable
    // callback from adding components to an object that is going away.
    engine::CanvasGroup* group = value ? CanvasGroup() : mCanvasGroup.Get();
    if (group == nullptr && !IsDestroyed()) group = gameObject()->GetComponent<engine::CanvasGroup>();
    if (group != nullptr) group->SetInteractable(!value);
}

// Blocks pops that ask CanPop. Hide itself does not look at it, so a locked panel still closes
// when its parent hides.
void PanelController::Lock(bool pLock) { mIsLock = pLock; }

bool PanelController::CanPop() const {
    // Looks one level down: a child's own lock counts, but not a lock on a panel in that child's
    // stack.
    for (const auto& p : panelStack)
        if (p && p->IsLock()) return false;
    return !mIsLock;
}

bool PanelController::IsActiveAndEnabled() const {
    const engine::GameObject* go = gameObjectOrNull();
    if (go == nullptr || go->IsTemplate()) return false;
    return isActiveAndEnabled();
}

// ---- show ----

void PanelController::Show(std::function<void()> pOnDidShow) {
    if (IsDestroyed()) return;
    // Refused while active; the callback is dropped.
    if (gameObject()->activeSelf()) return;
    // activeSelf stays true until near the end of a hide, so a Show during the wait or the effect
    // is refused too. It gets through once the object is switched off.
    CoroutineUtil::StartCoroutine(ShowRoutine(SelfHandle(), std::move(pOnDidShow)));
}

engine::Routine PanelController::ShowRoutine(std::shared_ptr<PanelController> self, std::function<void()> pOnDidShow) {
    self->onWillShow.Invoke();
    self->BeforeShowing();
    if (self->IsDestroyed()) co_return;
    self->transform()->SetAsLastSibling();
    self->gameObject()->SetActive(true);
    // Runs after SetActive because the follow-up may push another panel over this one, and that
    // push hides this panel only if its object is active and flagged as showing. The field is
    // emptied before the call, so the follow-up runs once.
    if (std::function<void()> cutShort = std::exchange(self->mCutShortPending, nullptr)) {
        cutShort();
        if (self->IsDestroyed()) co_return;
    }
    if (self->enableFXTransition && !self->IsDestroyed()) {
        engine::Coroutine fx = CoroutineUtil::StartCoroutine(self->IE_ShowFX());
        co_await fx;
    }
    co_await engine::NextFrame();
    if (self->IsDestroyed()) co_return;
    self->AfterShowing();
    if (pOnDidShow) pOnDidShow();
    self->onDidShow.Invoke();
}

engine::Routine PanelController::IE_ShowFX() { co_return; }

void PanelController::BeforeShowing() {
    LockWhileTransiting(true);
    mIsShowing = true;
    // Must come before StopCoroutine, since the hide would no longer be running afterwards.
    // Matching the handle makes sure the follow-up belongs to this hide and not to an earlier one.
    if (waitHide.IsRunning() && mHideCutShortOf == waitHide) mCutShortPending = std::move(mHideCutShort);
    mHideCutShort = nullptr;
    CoroutineUtil::StopCoroutine(waitHide);
}

void PanelController::AfterShowing() { LockWhileTransiting(false); }

// ---- hide ----

void PanelController::Hide(std::function<void()> OnDidHide) {
    // An inactive panel is not hidden again and its callback is dropped (the stack never waits on it).
    if (IsDestroyed() || !gameObject()->activeSelf()) return;
    // A follow-up belongs to one hide, so a leftover is dropped here; callers register theirs
    // after Hide returns.
    mHideCutShort = nullptr;
    waitHide = CoroutineUtil::StartCoroutine(HideRoutine(SelfHandle(), std::move(OnDidHide)));
}

void PanelController::OnHideCutShort(std::function<void()> onCutShort) {
    if (!waitHide.IsRunning()) return;
    mHideCutShort = std::move(onCutShort);
    mHideCutShortOf = waitHide;
}

engine::Routine PanelController::HideRoutine(std::shared_ptr<PanelController> self, std::function<void()> OnDidHide) {
    // A panel destroyed during its hide is gone, which completes the hide for whoever waits on it.
    auto finishGone = [&OnDidHide]() {
        // The captured reference stays valid because parameter and lambda both live in the
        // coroutine frame. AfterHiding and onDidHide are left out on this path.
        if (OnDidHide) OnDidHide();
    };
    engine::Debug::Log("hideee");
    if (engine::Animator* animator = self->_animator.Get()) animator->Play("hide");
    // The quarter second passes with or without an animator; onWillHide and the transition lock
    // come after it.
    co_await engine::WaitForSeconds(0.25f);
    if (self->IsDestroyed()) {
        finishGone();
        co_return;
    }
    self->onWillHide.Invoke();
    self->BeforeHiding();

    // Close the children top-down, one per frame; wait only for the last one to be gone.
    engine::Ref<PanelController> lastChild;
    // With children A, B and C, C on top: C hides, a frame passes, B hides, a frame passes, then A
    // hides and is the lastChild to wait for. CanPop is not asked, so locked children close as
    // well.
    while (!self->IsDestroyed() && self->TakeTopLive() != nullptr) {
        PanelController* child = self->TakeTopLive();
        self->PopTop();
        lastChild = child;
        child->Hide();
        if (self->TakeTopLive() != nullptr) co_await engine::NextFrame();
    }
    if (PanelController* child = lastChild.Get(); child != nullptr && child->gameObject()->activeSelf()) {
        // A child shown again in the middle of its hide stops that hide; do not wait for it forever.
        // The condition is named: GCC 12 destroys a lambda written inside a co_await expression twice.
        auto childSettled = [lastChild]() {
            const PanelController* c = lastChild.Get();
            return c == nullptr || !c->gameObject()->activeSelf() || !c->waitHide.IsRunning();
        };
        co_await engine::WaitUntil(childSettled);
    }
    if (self->IsDestroyed()) {
        finishGone();
        co_return;
    }
    // Catches children pushed while the routine was waiting above.
    self->PopAllPanels();

    if (self->enableFXTransition && !self->IsDestroyed()) {
        engine::Coroutine fx = CoroutineUtil::StartCoroutine(self->IE_HideFX());
        co_await fx;
    }
    if (self->IsDestroyed()) {
        finishGone();
        co_return;
    }
    // From here to the next frame the object is off but the hide still runs. A show in that gap
    // stops it, and AfterHiding, the callback and onDidHide do not run.
    self->gameObject()->SetActive(false);
    co_await engine::NextFrame();
    if (self->IsDestroyed()) {
        finishGone();
        co_return;
    }
    self->AfterHiding();
    if (OnDidHide) OnDidHide();
    self->onDidHide.Invoke();
}

engine::Routine PanelController::IE_HideFX() { co_return; }

void PanelController::BeforeHiding() { LockWhileTransiting(true); }

// Repeats what OnDisable clears, because an object switched off under an inactive parent gets no
// disable callback.
void PanelController::AfterHiding() {
    LockWhileTransiting(false);
    mIsShowing = false;
    // The 0.1 s delay keeps the panel alive for the callback and the did-hide event, which follow
    // directly.
    if (useOnce) engine::Object::Destroy(gameObject(), 0.1f);
}

// ---- back ----

void PanelController::Back() {
    // The parent may close another panel than this one: if root R holds A and A holds B, A.Back()
    // makes R walk down to B and close B.
    if (PanelStack* parent = mParentPanel.Get()) {
        parent->PopChildrenThenParent();
        return;
    }
    // With an empty stack nothing happens: a root does not close itself.
    if (PanelController* top = TopPanel()) top->Back();
}

void PanelController::BtnBack_Pressed() {
    // The listener may outlive the panel.
    if (IsDestroyed()) return;
    Back();
}

// ---- transition helper ----

TransitionFX::TransitionFX(PanelController* pPanel, engine::Vector2 defaultPosition)
    : panel(pPanel), mDefaultAnchoredPosition(defaultPosition) {}

bool TransitionFX::Measure(engine::RectTransform*& own, float& rootWidth) const {
    PanelController* p = panel.Get();
    if (p == nullptr) {
        engine::Debug::LogError("TransitionFX: the panel is missing");
        return false;
    }
    own = dynamic_cast<engine::RectTransform*>(p->transform());
    auto* root = dynamic_cast<engine::RectTransform*>(p->GetRootPanel()->transform());
    if (own == nullptr || root == nullptr) {
        engine::Debug::LogError("TransitionFX: the panel and its root need UI rectangles");
        return false;
    }
    rootWidth = root->rect().width;
    return true;
}

namespace {
void SetAnchoredX(engine::RectTransform* rt, float x) {
    engine::Vector2 pos = rt->anchoredPosition();
    pos.x = x;
    rt->SetAnchoredPosition(pos);
}
}  // namespace

void TransitionFX::TransitLeftToMid(float /*pTime*/) {
    engine::RectTransform* own = nullptr;
    float rootWidth = 0.0f;
    if (!Measure(own, rootWidth)) return;
    const float w = own->rect().width;
    // Example: root width 1000, own width 200 and pivot x 0.5 give -(500 + 100) = -600. Anchored
    // to the root's centre, the panel's right edge is then at -500, the root's left edge.
    SetAnchoredX(own, -(rootWidth * 0.5f + w * (1.0f - own->pivot().x)));
    SetAnchoredX(own, mDefaultAnchoredPosition.x);
}

void TransitionFX::TransitMidToRight(float /*pTime*/) {
    engine::RectTransform* own = nullptr;
    float rootWidth = 0.0f;
    if (!Measure(own, rootWidth)) return;
    const float w = own->rect().width;
    SetAnchoredX(own, mDefaultAnchoredPosition.x);
    SetAnchoredX(own, rootWidth * 0.5f + w * (1.0f - own->pivot().x));
}

void TransitionFX::Fade(float /*pFrom*/, float /*pTo*/, float /*pTime*/) {
    PanelController* p = panel.Get();
    if (p == nullptr) {
        engine::Debug::LogError("TransitionFX: the panel is missing");
        return;
    }
    // Goes through the getter, so a panel without a canvas group gains one here.
    p->CanvasGroup()->SetAlpha(1.0f);
}

}  // namespace Utilities::Pattern::UI
