#include "game/Base/LogicUI.h"

namespace Vedeva {

LogicUI::TweenHandle LogicUI::AnimateFillAmount(engine::Image*, float, float, float, float, std::function<void()>) {
    return nullptr;
}
LogicUI::TweenHandle LogicUI::IncreaseValueOverTime(float, float, engine::Text*, float, const std::string&,
                                                    const std::string&) {
    return nullptr;
}
void LogicUI::SmoothScrollToIndex(engine::ScrollRect*, int, int, float, float, std::function<void()>) {}

}  // namespace Vedeva
