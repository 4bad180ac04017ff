#include "zedad/Kit/ProgressShow.h"

#include <cmath>

namespace Zedad {

void ProgressShow::Init(float c, std::function<void(float)> fP, std::function<void()> fD) {
    CurrentValue = c;
    SetTargetValue(c);
    funcProgress = std::move(fP);
    funcDone = std::move(fD);
    if (funcProgress) funcProgress(c);
}

void ProgressShow::SetTargetValue(float v) {
    if (v == targetValue) return;
    targetValue = v;
    // A step count below one frame would divide by zero or walk away from the target: arrive next frame.
    d = step >= 1.0f ? (v - CurrentValue) / step : v - CurrentValue;
}

void ProgressShow::Update() {
    if (CurrentValue == targetValue) return;
    if (std::fabs(targetValue - CurrentValue) <= std::fabs(d)) {
        CurrentValue = targetValue;
        if (funcProgress) funcProgress(targetValue);
        if (funcDone) funcDone();
        return;
    }
    CurrentValue += d;
    if (funcProgress) funcProgress(CurrentValue);
}

}  // namespace Zedad
