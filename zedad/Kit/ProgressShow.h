#pragma once
// A shown number that walks to its target in equal per-frame steps (`step` frames per change).
#include <functional>

#include "engine/core/ScriptBehaviour.h"

namespace Zedad {

class ProgressShow : public engine::ScriptBehaviour {
public:
    float CurrentValue = 0.0f;
    float targetValue = 0.0f;
    float step = 60.0f;
    float d = 0.01f;
    std::function<void(float)> funcProgress;
    std::function<void()> funcDone;

    // Starts at `c` (reported once to `fP`), with no walk and no done call.
    void Init(float c, std::function<void(float)> fP, std::function<void()> fD);
    float TargetValue() const { return targetValue; }
    // A new target restarts the walk from the present value, `step` frames long.
    void SetTargetValue(float v);

    void Update() override;
};

}  // namespace Zedad
