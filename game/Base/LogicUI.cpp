/*
 * Starts tweens on UI widgets and finishes their work in callbacks that run after the call has
 * returned. Each helper logs and leaves on a null widget before anything is touched. A callback
 * that writes to the widget holds it through a Ref and tests it first, since the widget can be
 * destroyed while the tween runs. The fill and the counter show their start value at once and hand
 * the tween back to the caller.
 */
#include "game/Base/LogicUI.h"

#include <cstdint>

#include "engine/base/Log.h"
#include "engine/math/Maths.h"
#include "engine/tween/Tween.h"
#include "engine/tween/UiTweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "utilities/core/Extends.h"

namespace Vedeva {

LogicUI::TweenHandle LogicUI::AnimateFillAmount(engine::Image* img, float /*current*/, float from, float to,
                                                float duration, std::function<void()> actionDOne) {
    if (img == nullptr) {
        engine::Debug::LogError("LogicUI.AnimateFillAmount: no image");
        return nullptr;
    }
    img->SetFillAmount(from);
    engine::Ref<engine::Image> image(img);
    return engine::TweenFillAmount(img, to, duration)
        ->SetEase(engine::Ease::Linear)
        ->OnComplete([image, to, actionDOne] {
            // The end value is written once more so the bar stops exactly on `to`, and before the
            // caller's action, which may read it. The action runs even when the image is gone.
            if (image) image->SetFillAmount(to);
            if (actionDOne) actionDOne();
        });
}

namespace {
std::string CountText(float value, const std::string& before, const std::string& after) {
    // Whole part, kept inside the integer range before the conversion.
    const float clamped = engine::Maths::Clamp(value, -9.2e18f, 9.2e18f);
    // The cast drops the fraction toward zero: 12.9 is passed on as 12 and -0.5 as 0.
    return before + core::Extends::toKMB(static_cast<int64_t>(clamped)) + after;
}
}  // namespace

LogicUI::TweenHandle LogicUI::IncreaseValueOverTime(float a, float b, engine::Text* txt, float duration,
                                                    const std::string& before, const std::string& after) {
    if (txt == nullptr) {
        engine::Debug::LogError("LogicUI.IncreaseValueOverTime: no text label");
        return nullptr;
    }
    txt->SetText(CountText(a, before, after));
    engine::Ref<engine::Text> label(txt);
    // Getter and setter share this one value and both outlive the function, so it cannot be a
    // local.
    auto value = std::make_shared<float>(a);
    return engine::Tweens::To([value] { return *value; },
                              [value, label, before, after](float v) {
                                  *value = v;
                                  if (label) label->SetText(CountText(v, before, after));
                              },
                              b, duration)
        ->SetTarget(txt)
        ->SetEase(engine::Ease::Linear)
        ->OnComplete([label, b, before = std::string(before), after = std::string(after)] {
            if (label) label->SetText(CountText(b, before, after));
        });
}

void LogicUI::SmoothScrollToIndex(engine::ScrollRect* scrollRect, int index, int totalItems, float duration,
                                  float delay, std::function<void()> actionDone) {
    if (scrollRect == nullptr) {
        engine::Debug::LogError("LogicUI.SmoothScrollToIndex: no scroll view");
        return;
    }
    // One item (or none) has nowhere to scroll: it stays at the top instead of dividing by zero.
    float target = 1.0f;
    if (totalItems > 1) {
        const int i = engine::Maths::Clamp(index, 0, totalItems - 1);
        // With 5 items, index 0 gives 1 (top), index 1 gives 1 - 1/4 = 0.75, and index 4 or above
        // gives 0 (bottom).
        target = 1.0f - static_cast<float>(i) / static_cast<float>(totalItems - 1);
    }
    // Done before the new tween is made, so a scroll still under way does not compete with it for
    // the position.
    engine::Tweens::Kill(scrollRect, false);
    engine::TweenVerticalNormalizedPos(scrollRect, target, duration)
        ->SetEase(engine::Ease::OutCubic)
        ->SetDelay(delay)
        ->OnComplete([actionDone] {
            if (actionDone) actionDone();
        });
}

}  // namespace Vedeva
