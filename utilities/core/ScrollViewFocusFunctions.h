#pragma once
// Scrolling a scroll view (whose content sits directly in the viewport rectangle) to a point of its
// content or to an item, at once or eased across frames.
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/math/Vector2.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"

namespace core {

class ScrollViewFocusFunctions {
public:
    // The normalised position that centres `focusPoint` (content-local, from the content's bottom-left)
    // in the viewport; axes that do not scroll, or whose content fits, keep their current value.
    static engine::Vector2 CalculateFocusedScrollPosition(const engine::ScrollRect* scrollView,
                                                          const engine::Vector2& focusPoint);
    static engine::Vector2 CalculateFocusedScrollPosition(const engine::ScrollRect* scrollView,
                                                          const engine::RectTransform* item);
    static void FocusAtPoint(engine::ScrollRect* scrollView, const engine::Vector2& focusPoint);
    static void FocusOnItem(engine::ScrollRect* scrollView, const engine::RectTransform* item);

    // Eases out to the target over 1 / `speed` seconds of unscaled time, then sets it exactly. Ends early
    // when the scroll view is destroyed.
    static engine::Routine LerpToScrollPositionCoroutine(engine::Ref<engine::ScrollRect> scrollView,
                                                         engine::Vector2 targetNormalizedPos, float speed);
    static engine::Routine FocusAtPointCoroutine(engine::ScrollRect* scrollView, const engine::Vector2& focusPoint,
                                                 float speed);
    static engine::Routine FocusOnItemCoroutine(engine::ScrollRect* scrollView, const engine::RectTransform* item,
                                                float speed);
};

}  // namespace core
