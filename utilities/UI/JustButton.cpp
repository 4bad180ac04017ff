/*
 * Puts an active state of its own on top of the base button and lets pointer, select and submit
 * events through to it only while that state allows. SetEnable sets the state and the look, and
 * keeps an inactive button enabled when it has an action to run on a press. A press shrinks the
 * button and its related objects about the chosen pivot, and release, enabling or disabling brings
 * back the initial scale. Update counts down while the button is held, then runs the hold action.
 */
#include "utilities/UI/JustButton.h"

#include "engine/base/Log.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/Time.h"
#include "engine/render/Material.h"

namespace Utilities::Components {

// ---- properties ----

engine::Image* JustButton::img() {
    // The cast gives null for a graphic that is not an image, so the lookup is tried again on each
    // call until one is found.
    if (!mImg) mImg = dynamic_cast<engine::Image*>(targetGraphic());
    return mImg.Get();
}

engine::Object* JustButton::imgMaterial() {
    engine::Image* image = img();
    return image ? image->material() : nullptr;
}

void JustButton::SetImgMaterial(engine::Object* material) {
    if (engine::Image* image = img()) image->SetMaterial(material);
}

engine::RectTransform* JustButton::rectTransform() const {
    engine::Graphic* g = targetGraphic();
    return g ? g->rectTransform() : nullptr;
}

engine::Ref<engine::Material>& JustButton::GreyMatSlot() {
    // A function-local static is created on first use, and every button gets the same slot.
    static engine::Ref<engine::Material> slot;
    return slot;
}

engine::Material* JustButton::GetGreyMat() {
    engine::Ref<engine::Material>& slot = GreyMatSlot();
    // A failed load leaves the slot empty, so the next call tries, and logs, again.
    if (!slot) {
        slot = engine::Resources::Load<engine::Material>("Greyscale");
        if (!slot) engine::Debug::LogError("JustButton: the material \"Greyscale\" is missing; inactive buttons stay uncoloured");
    }
    return slot.Get();
}

// ---- active state ----

void JustButton::SetEnable(bool pValue) {
    mActive = pValue;
    // With an action set the component stays enabled while inactive; OnPointerDown needs that to
    // run it.
    SetEnabled(pValue || static_cast<bool>(mInactionStateAction));
    engine::Image* image = img();
    if (image == nullptr) {
        engine::Debug::LogError("JustButton " + name() + ": no image to show the active state on");
        if (!pValue && !mImgSwapEnabled) ApplyScale(mInitialScale);
        return;
    }
    if (pValue) {
        if (mImgSwapEnabled) {
            image->SetSprite(mImgActive.Get());
        } else {
            // Back to the default material, also when the button was never grey.
            image->SetMaterial(nullptr);
        }
        return;
    }
    if (mImgSwapEnabled) {
        image->SetSprite(mImgInactive.Get());
        return;
    }
    // The button may go inactive in the middle of a press, so the shrunken size is undone here.
    ApplyScale(mInitialScale);
    if (mGreyMatEnabled) image->SetMaterial(GetGreyMat());
}

void JustButton::SetInactiveStateAction(std::function<void()> pAction) {
    mInactionStateAction = std::move(pAction);
    // Same rule as in SetEnable, applied again because adding or removing the action can change
    // the result.
    SetEnabled(mActive || static_cast<bool>(mInactionStateAction));
}

// ---- pivot ----

void JustButton::SetPivot(engine::RectTransform* rectTransform, const engine::Vector2& pivot) {
    if (rectTransform == nullptr || rectTransform->IsDestroyed()) return;
    const engine::Rect r = rectTransform->rect();
    // The old pivot must be read before it is replaced, as the shift is worked out from the
    // difference.
    const engine::Vector2 old = rectTransform->pivot();
    rectTransform->SetPivot(pivot);
    engine::Vector3 pos = rectTransform->localPosition();
    // For a width of 100, going from pivot 0.5 to 0 moves the position 50 to the left, where the
    // new pivot point lies.
    pos.x -= r.width * (old.x - pivot.x);
    pos.y -= r.height * (old.y - pivot.y);
    rectTransform->SetLocalPosition(pos);
}

void JustButton::RefreshPivot(engine::RectTransform* pRect) {
    engine::Vector2 pivot;
    switch (mPivotForFX) {
        case PivotForScale::Bot: pivot = {0.5f, 0.0f}; break;
        case PivotForScale::Top: pivot = {0.5f, 1.0f}; break;
        case PivotForScale::TopLeft: pivot = {0.0f, 1.0f}; break;
        case PivotForScale::BotLeft: pivot = {0.0f, 0.0f}; break;
        case PivotForScale::TopRight: pivot = {1.0f, 1.0f}; break;
        case PivotForScale::BotRight: pivot = {1.0f, 0.0f}; break;
        case PivotForScale::Center: pivot = {0.5f, 0.5f}; break;
        // A value outside the enum leaves the pivot as it is.
        default: return;
    }
    SetPivot(pRect, pivot);
}

void JustButton::RefreshPivot() {
    RefreshPivot(rectTransform());
    for (auto& r : mRelatedObjects) RefreshPivot(r.Get());
}

void JustButton::ApplyScale(const engine::Vector3& scale) {
    if (engine::GameObject* go = gameObjectOrNull()) go->transform()->SetLocalScale(scale);
    for (auto& r : mRelatedObjects)
        if (engine::RectTransform* rt = r.Get()) rt->SetLocalScale(scale);
}

// ---- pointer ----

void JustButton::RunOwnPointerDown(engine::PointerEventData& eventData) {
    Button::OnPointerDown(eventData);
    // Each accepted press starts the hold delay afresh.
    countTimeHold = timeHold;
}

void JustButton::OnPointerDown(engine::PointerEventData& eventData) {
    if (mActive) {
        RunOwnPointerDown(eventData);
    } else {
        if (mInactionStateAction) mInactionStateAction();
        // The action may have destroyed this button, so nothing below may run in that case.
        if (IsDestroyed()) return;
        // The action may also have activated the button; the same press then counts as a normal
        // one.
        if (mActive) RunOwnPointerDown(eventData);
    }
    if (mEnabledFX) {
        // Pivots are moved only when the choice has changed since they were last applied.
        if (mPivotForFX != mPrePivot) {
            mPrePivot = mPivotForFX;
            RefreshPivot();
        }
        ApplyScale(mInitialScale * 0.95f);
    }
}

void JustButton::OnPointerUp(engine::PointerEventData& eventData) {
    // A press that began while active is released even if the button went inactive meanwhile, so the
    // hold action cannot keep running after the pointer is up.
    if (mActive || isPointerDown()) Button::OnPointerUp(eventData);
    if (mEnabledFX) ApplyScale(mInitialScale);
}

void JustButton::OnPointerClick(engine::PointerEventData& eventData) {
    if (mActive) Button::OnPointerClick(eventData);
}

void JustButton::OnSelect(engine::BaseEventData& eventData) {
    if (mActive) Button::OnSelect(eventData);
}

// A submit is a click from the keyboard: an inactive button refuses it as it refuses pointer clicks.
void JustButton::OnSubmit(engine::BaseEventData& eventData) {
    if (mActive) Button::OnSubmit(eventData);
}

void JustButton::WhilePressed() {
    if (holdButton) holdButton();
}

// ---- lifecycle ----

void JustButton::OnEnable() {
    if (mEnabledFX) ApplyScale(mInitialScale);
}

void JustButton::Start() {
    // Recorded even with the effect off.
    mPrePivot = mPivotForFX;
    if (mEnabledFX) RefreshPivot();
}

void JustButton::OnDisable() {
    // Being disabled during a press must not leave the button at 0.95 of its size.
    if (mEnabledFX) ApplyScale(mInitialScale);
}

void JustButton::Update() {
    if (!IsPressed() || !holdButton) return;
    // Unscaled time keeps the hold going while game time is paused.
    countTimeHold -= engine::Time::unscaledDeltaTime();
    // The counter is not reset, so the action runs on every frame once the delay is over. With
    // timeHold 0.5 and frames of 0.2 seconds the counter goes 0.3, 0.1, -0.1, and calls begin on
    // the third frame.
    if (countTimeHold <= 0.0f) holdButton();
}

}  // namespace Utilities::Components
