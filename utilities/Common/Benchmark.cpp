/*
 * Counts frames while the component is enabled and turns them into a rate about once a second.
 * StartBenchmark sets the run up and enables the component; Update measures, reports through the
 * callback and disables it again. The shared reference is filled by Instance or by Start,
 * whichever comes first.
 */
#include "utilities/Common/Benchmark.h"

#include <cmath>

#include "engine/base/Log.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

namespace Utilities::Common {

engine::Ref<Benchmark>& Benchmark::mInstance() {
    static engine::Ref<Benchmark> instance;
    return instance;
}

Benchmark* Benchmark::Instance() {
    if (!mInstance()) {
        auto* b = engine::GameObject::Create("Benchmark")->AddComponent<Benchmark>();
        mInstance() = b;
        // Left enabled, Update would find a duration of 0 and end the run at once.
        b->SetEnabled(false);
    }
    return mInstance().Get();
}

// Before its first frame the first benchmark becomes the single one; a later one removes itself.
void Benchmark::Start() {
    if (!mInstance()) {
        mInstance() = this;
    } else if (mInstance().Get() != this) {
        engine::Object::Destroy(gameObject());
    }
}

void Benchmark::StartBenchmark(float pDuration, FinishedCallback pOnFinishedBenchmark, float pDelayStart) {
    mDelayStart = pDelayStart;
    mBenchmarkDuration = pDuration;
    // Opposite extremes, so the first measured rate below 1000 replaces both.
    minFps = 1000;
    maxFps = 0;
    mOnFinishedBenchmark = std::move(pOnFinishedBenchmark);
    SetEnabled(true);
}

void Benchmark::Update() {
    const float dt = engine::Time::deltaTime();
    if (mDelayStart > 0.0f) {
        mDelayWait += dt;
        if (mDelayWait < mDelayStart) return;
    }
    mElapsedTime += dt;
    ++mCountFrame;
    if (mElapsedTime >= 1.0f) {
        // Divides by the real interval: 61 frames in 1.02 s give 59.8, shown as 60.
        fps = static_cast<int>(std::nearbyint(static_cast<float>(mCountFrame) / mElapsedTime));
        if (fps > maxFps) maxFps = fps;
        if (fps < minFps) minFps = fps;
        mElapsedTime = 0.0f;
        mCountFrame = 0;
    }
    mBenchmarkDuration -= dt;
    if (mBenchmarkDuration <= 0.0f) {
        if (mOnFinishedBenchmark)
            mOnFinishedBenchmark(fps, minFps, maxFps);
        else
            engine::Debug::LogError("Benchmark: the run ended without a callback to report to");
        SetEnabled(false);
    }
}

}  // namespace Utilities::Common
