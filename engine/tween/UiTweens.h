#pragma once
// Tween shortcuts on UI graphics, canvas groups and scroll views. Each is tied to the object it
// animates (found by Tweens::Kill(object), stopped without completing once the object is destroyed). A
// null object gives a tween that only waits (an error is logged).
#include <string>

#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/tween/Tween.h"

namespace engine {

class CanvasGroup;
class Graphic;
class Image;
class ScrollRect;

// Fill amount of an image (the image keeps it within 0..1).
TweenPtr TweenFillAmount(Image* image, float endValue, float duration);
// Colour of a graphic; Fade animates only its alpha.
TweenPtr TweenColor(Graphic* graphic, const Color& endValue, float duration);
TweenPtr TweenFade(Graphic* graphic, float endAlpha, float duration);
// Alpha of a canvas group.
TweenPtr TweenFade(CanvasGroup* group, float endAlpha, float duration);
// Normalised scroll position (0..1 per axis; vertical 1 is the top).
TweenPtr TweenNormalizedPos(ScrollRect* scroll, const Vector2& endValue, float duration, bool snapping = false);
TweenPtr TweenHorizontalNormalizedPos(ScrollRect* scroll, float endValue, float duration, bool snapping = false);
TweenPtr TweenVerticalNormalizedPos(ScrollRect* scroll, float endValue, float duration, bool snapping = false);
}  // namespace engine
