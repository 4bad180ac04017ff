/*
 * Builds tweens for UI properties by handing Make a getter, a setter, an end value and a duration
 * for one object. The lambdas capture nothing and receive the object as an argument, so they hold
 * no pointer of their own. Each function tests its pointer first and returns the tween from
 * Missing when it is null, so callers get a TweenPtr on both paths.
 */
#include "engine/tween/UiTweens.h"

#include "engine/tween/ObjectTweenUtil.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollRect.h"

namespace engine {

using tween_detail::Make;
using tween_detail::Missing;

// The explicit template argument fixes the animated value's type, here a single float.
TweenPtr TweenFillAmount(Image* image, float endValue, float duration) {
    if (image == nullptr) return Missing("TweenFillAmount", duration);
    return Make<float>(
        image, [](const Image& i) { return i.fillAmount(); }, [](Image& i, float v) { i.SetFillAmount(v); }, endValue,
        duration);
}

// Writes the whole colour, alpha included, so a TweenFade running on the same graphic sets the
// same alpha.
TweenPtr TweenColor(Graphic* graphic, const Color& endValue, float duration) {
    if (graphic == nullptr) return Missing("TweenColor", duration);
    return Make<Color>(
        graphic, [](const Graphic& g) { return g.color(); }, [](Graphic& g, const Color& c) { g.SetColor(c); },
        endValue, duration);
}

TweenPtr TweenFade(Graphic* graphic, float endAlpha, float duration) {
    if (graphic == nullptr) return Missing("TweenFade", duration);
    return Make<float>(
        graphic, [](const Graphic& g) { return g.color().a; },
        [](Graphic& g, float a) {
            // The colour is read again at each write and only its alpha replaced, so changes made
            // to red, green or blue while the fade runs are kept. Writing 0.25 over (1, 0.5, 0, 1)
            // gives (1, 0.5, 0, 0.25).
            Color c = g.color();
            c.a = a;
            g.SetColor(c);
        },
        endAlpha, duration);
}

// Sets the group's own alpha and leaves the colours of its graphics alone. Its null case reports
// the same name as the graphic overload.
TweenPtr TweenFade(CanvasGroup* group, float endAlpha, float duration) {
    if (group == nullptr) return Missing("TweenFade", duration);
    return Make<float>(
        group, [](const CanvasGroup& g) { return g.alpha(); }, [](CanvasGroup& g, float a) { g.SetAlpha(a); },
        endAlpha, duration);
}

// Animates both axes as one Vector2; the two functions below drive one axis each through its own
// accessor pair.
TweenPtr TweenNormalizedPos(ScrollRect* scroll, const Vector2& endValue, float duration, bool snapping) {
    if (scroll == nullptr) return Missing("TweenNormalizedPos", duration);
    return Make<Vector2>(
        scroll, [](const ScrollRect& s) { return s.normalizedPosition(); },
        [](ScrollRect& s, const Vector2& v) { s.SetNormalizedPosition(v); }, endValue, duration, snapping);
}

TweenPtr TweenHorizontalNormalizedPos(ScrollRect* scroll, float endValue, float duration, bool snapping) {
    if (scroll == nullptr) return Missing("TweenHorizontalNormalizedPos", duration);
    return Make<float>(
        scroll, [](const ScrollRect& s) { return s.horizontalNormalizedPosition(); },
        [](ScrollRect& s, float v) { s.SetHorizontalNormalizedPosition(v); }, endValue, duration, snapping);
}

TweenPtr TweenVerticalNormalizedPos(ScrollRect* scroll, float endValue, float duration, bool snapping) {
    if (scroll == nullptr) return Missing("TweenVerticalNormalizedPos", duration);
    return Make<float>(
        scroll, [](const ScrollRect& s) { return s.verticalNormalizedPosition(); },
        [](ScrollRect& s, float v) { s.SetVerticalNormalizedPosition(v); }, endValue, duration, snapping);
}

}  // namespace engine
