#pragma once
// UI tween helpers: a fill-amount animation (the HUD's hit-point bar), a counting label and a smooth
// scroll to a list index.
#include <functional>
#include <memory>
#include <string>

namespace engine {
class Tween;
class Image;
class Text;
class ScrollRect;
}  // namespace engine

namespace Vedeva {

class LogicUI {
public:
    using TweenHandle = std::shared_ptr<engine::Tween>;

    // Sets the fill to `from` at once, then tweens it linearly to `to`; `current` is not used.
    static TweenHandle AnimateFillAmount(engine::Image* img, float current, float from, float to, float duration,
                                         std::function<void()> actionDOne);
    // Writes before + abbreviated whole number + after while a value runs from a to b.
    static TweenHandle IncreaseValueOverTime(float a, float b, engine::Text* txt, float duration,
                                             const std::string& before, const std::string& after);
    // Scrolls vertically so that item `index` of `totalItems` is shown (index 0 at the top).
    static void SmoothScrollToIndex(engine::ScrollRect* scrollRect, int index, int totalItems, float duration,
                                    float delay, std::function<void()> actionDone);
};

}  // namespace Vedeva
