#pragma once
// Measures frames per second over a set duration and reports the last, lowest and highest value.
#include <functional>

#include "engine/core/Ref.h"
#include "engine/core/ScriptBehaviour.h"

namespace Utilities::Common {

class Benchmark : public engine::ScriptBehaviour {
public:
    using FinishedCallback = std::function<void(int fps, int minFps, int maxFps)>;

    Benchmark() = default;
    Benchmark(const Benchmark&) = default;

    // The single benchmark; made (switched off) on an object "Benchmark" when none exists.
    static Benchmark* Instance();
    // The delay timer, interval counters and `fps` carry over from an earlier run.
    void StartBenchmark(float pDuration, FinishedCallback pOnFinishedBenchmark, float pDelayStart = 0.0f);

    int fps = 0;
    int minFps = 1000;
    int maxFps = 0;

    void Start() override;
    void Update() override;

private:
    static engine::Ref<Benchmark>& mInstance();

    FinishedCallback mOnFinishedBenchmark;
    float mElapsedTime = 0.0f;
    int mCountFrame = 0;
    float mDelayStart = 0.0f;
    float mBenchmarkDuration = 0.0f;
    float mDelayWait = 0.0f;
};

}  // namespace Utilities::Common
