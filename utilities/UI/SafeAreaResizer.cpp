/*
 * Pins a rectangle to the safe area through its left and bottom insets and sizes. Awake caches the
 * rectangle and subscribes to the paired resizer, whose event only sets a flag. Refresh does the
 * layout work later, when that flag is set or the source has changed.
 */
#include "utilities/UI/SafeAreaResizer.h"

#include "engine/base/Log.h"
#include "engine/render/Screen.h"
#include "utilities/UI/ResolutionUtility.h"

using engine::Rect;
using engine::RectTransform;

// Awake and OnDestroy both build the delegate here, so the removal names the same object and
// method as the subscription.
engine::Delegate<void()> SafeAreaResizer::Handler() {
    return engine::Delegate<void()>::Bind(this, &SafeAreaResizer::OnResizerChanged);
}

void SafeAreaResizer::Awake() {
    // The cast gives null when the object has a plain transform, and Refresh then returns early.
    _rt = dynamic_cast<RectTransform*>(transform());
    if (ResolutionResizer* rr = _rr.Get()) {
        rr->onChanged += Handler();
    } else {
        // Without a resizer the inset still follows changes of the source.
        engine::Debug::LogError("SafeAreaResizer on " + gameObject()->name() + " has no ResolutionResizer");
    }
}

void SafeAreaResizer::OnDestroy() {
    if (ResolutionResizer* rr = _rr.Get()) rr->onChanged -= Handler();
}

void SafeAreaResizer::Refresh() {
    RectTransform* rt = _rt.Get();
    if (rt == nullptr) return;
    if (!IsResizeSourceChanged() && !_rrChanged) return;
    _lastRS = _rs;
    const Rect a = _rs == ResizeSource::Customize ? ResolutionUtility::GetScaledSafeArea() : engine::Screen::safeArea();
    rt->SetInsetAndSizeFromParentEdge(RectTransform::Edge::Left, a.x, a.width);
    rt->SetInsetAndSizeFromParentEdge(RectTransform::Edge::Bottom, a.y, a.height);
}
