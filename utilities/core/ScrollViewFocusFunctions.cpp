/*
 * Scrolls a view so that a chosen point or item sits in the middle of its viewport, as far as the
 * scroll range allows. An item is first reduced to a point in the content, and the point to a
 * normalized position between 0 and 1. The Focus methods apply that position at once, while the
 * coroutine versions hand it to LerpToScrollPositionCoroutine, which moves there over several
 * frames.
 */
#include "utilities/core/ScrollViewFocusFunctions.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/core/Time.h"

namespace core {

using engine::RectTransform;
using engine::ScrollRect;
using engine::Vector2;
using engine::Vector3;

namespace {
// Shared guard of the public entry points. The content is asked for only after the view is known
// to be alive, and `op` names the caller in the log.
bool Usable(const ScrollRect* sv, const char* op) {
    if (sv == nullptr || sv->IsDestroyed() || sv->content() == nullptr) {
        engine::Debug::LogError(std::string("ScrollViewFocusFunctions.") + op + ": no scroll view content");
        return false;
    }
    return true;
}

// The local scale is applied so the size can be compared with the viewport's: content 1000 wide at
// scale 0.5 counts as 500.
Vector2 ContentSize(const RectTransform* content) {
    const Vector2 s = content->rect().size();
    const Vector3 scale = content->localScale();
    return {s.x * scale.x, s.y * scale.y};
}

// The content's direct parent is taken as the viewport. If that parent has no rectangle the size
// is zero, and the half-viewport offset drops out of the calculation.
Vector2 ViewportSize(const RectTransform* content) {
    if (auto* vp = dynamic_cast<const RectTransform*>(content->parent())) return vp->rect().size();
    return Vector2::Zero();
}
}  // namespace

Vector2 ScrollViewFocusFunctions::CalculateFocusedScrollPosition(const ScrollRect* scrollView,
                                                                 const Vector2& focusPoint) {
    if (!Usable(scrollView, "CalculateFocusedScrollPosition")) return Vector2::Zero();
    const RectTransform* content = scrollView->content();
    const Vector2 contentSize = ContentSize(content);
    const Vector2 viewportSize = ViewportSize(content);
    const Vector3 scale = content->localScale();
    // Starting from the current position leaves an axis unchanged when it does not scroll or its
    // content already fits. The size tests below also keep the divisors above zero.
    Vector2 result = scrollView->normalizedPosition();
    // With content 1000 and viewport 400 at scale 1, focus 500 gives (500 - 200) / 600 = 0.5.
    // Focus 100 gives a negative value, clamped to 0, because the view cannot scroll past its
    // edge.
    if (scrollView->horizontal() && contentSize.x > viewportSize.x)
        result.x = std::clamp((focusPoint.x * scale.x - viewportSize.x * 0.5f) / (contentSize.x - viewportSize.x),
                              0.0f, 1.0f);
    if (scrollView->vertical() && contentSize.y > viewportSize.y)
        result.y = std::clamp((focusPoint.y * scale.y - viewportSize.y * 0.5f) / (contentSize.y - viewportSize.y),
                              0.0f, 1.0f);
    return result;
}

Vector2 ScrollViewFocusFunctions::CalculateFocusedScrollPosition(const ScrollRect* scrollView,
                                                                 const RectTransform* item) {
    if (!Usable(scrollView, "CalculateFocusedScrollPosition")) return Vector2::Zero();
    if (item == nullptr || item->IsDestroyed()) {
        engine::Debug::LogError("ScrollViewFocusFunctions.CalculateFocusedScrollPosition: no item");
        // Handing back the current position means a missing item leaves the view where it is.
        return scrollView->normalizedPosition();
    }
    const RectTransform* content = scrollView->content();
    // The rectangle's centre is used, not the item's origin, so an off-centre pivot does not shift
    // the focus.
    const Vector2 centre = item->rect().center();
    // Going through world space lets the item sit at any depth below the content.
    const Vector3 local = content->InverseTransformPoint(item->TransformPoint(Vector3(centre.x, centre.y, 0.0f)));
    const Vector2 contentSize = ContentSize(content);
    const Vector2 pivot = content->pivot();
    const Vector2 focus(local.x + contentSize.x * pivot.x, local.y + contentSize.y * pivot.y);
    return CalculateFocusedScrollPosition(scrollView, focus);
}

void ScrollViewFocusFunctions::FocusAtPoint(ScrollRect* scrollView, const Vector2& focusPoint) {
    // Checked here as well because the calculation answers an unusable view with zero, which must
    // not be applied as a scroll target.
    if (!Usable(scrollView, "FocusAtPoint")) return;
    scrollView->SetNormalizedPosition(CalculateFocusedScrollPosition(scrollView, focusPoint));
}

void ScrollViewFocusFunctions::FocusOnItem(ScrollRect* scrollView, const RectTransform* item) {
    if (!Usable(scrollView, "FocusOnItem")) return;
    scrollView->SetNormalizedPosition(CalculateFocusedScrollPosition(scrollView, item));
}

// The parameters are taken by value because the routine outlives the call that starts it, and
// references could dangle after the first wait.
engine::Routine ScrollViewFocusFunctions::LerpToScrollPositionCoroutine(engine::Ref<ScrollRect> scrollView,
                                                                        Vector2 targetNormalizedPos, float speed) {
    if (!scrollView) co_return;
    // Written as a negated comparison so that NaN is refused along with zero and negative speeds.
    if (!(speed > 0.0f)) {
        // A speed of 0 or less would never arrive.
        engine::Debug::LogError("ScrollViewFocusFunctions.LerpToScrollPositionCoroutine: speed must be positive");
        scrollView->SetNormalizedPosition(targetNormalizedPos);
        co_return;
    }
    const Vector2 p0 = scrollView->normalizedPosition();
    float t = 0.0f;
    while (t < 1.0f) {
        // The view may be destroyed during the wait, so it is tested again before each use.
        if (!scrollView) co_return;
        // Eases out: the motion starts fast and slows towards the target. At t = 0.5, k is already
        // 0.75.
        const float k = 1.0f - (1.0f - t) * (1.0f - t);
        scrollView->SetNormalizedPosition(p0 + (targetNormalizedPos - p0) * k);
        // Unscaled time keeps the scroll moving while the game's time scale is 0. Speed is the
        // inverse of the duration, so 2 takes about half a second.
        t += engine::Time::unscaledDeltaTime() * speed;
        co_await engine::NextFrame();
    }
    // The loop ends once t reaches 1 without writing that last step, so the exact target is set
    // here.
    if (scrollView) scrollView->SetNormalizedPosition(targetNormalizedPos);
}

engine::Routine ScrollViewFocusFunctions::FocusAtPointCoroutine(ScrollRect* scrollView, const Vector2& focusPoint,
                                                                float speed) {
    // This is a plain function, not a coroutine: the target is fixed before the routine is
    // created, so the `focusPoint` reference is not needed afterwards.
    const Vector2 target = CalculateFocusedScrollPosition(scrollView, focusPoint);
    return LerpToScrollPositionCoroutine(engine::Ref<ScrollRect>(scrollView), target, speed);
}

engine::Routine ScrollViewFocusFunctions::FocusOnItemCoroutine(ScrollRect* scrollView, const RectTransform* item,
                                                               float speed) {
    // The item is read only here, so it may move or be destroyed during the scroll without
    // changing the target.
    const Vector2 target = CalculateFocusedScrollPosition(scrollView, item);
    return LerpToScrollPositionCoroutine(engine::Ref<ScrollRect>(scrollView), target, speed);
}

}  // namespace core
