#pragma once
// Countdown objects advanced by their owner: MiscTimer adds the frame time it is given; MiscTimerJob
// computes each step in a job on the job system and waits for it within the same call.
#include <array>
#include <functional>
#include <memory>

#include "engine/threading/JobSystem.h"

namespace Utilities::Common {

class MiscTimer {
public:
    std::function<void()> onFinished;
    float timeTarget = 0.0f;

    // A target of 0 or less leaves the timer finished without a callback.
    void Start(float pTagetTime);
    void Update(float pElapsedTime);
    void UpdateWithTimeScale(float pElapsedTime);
    void Finish();
    void Stop();
    float GetElapsedTime() const { return mElapsedTime; }
    bool IsRunning() const { return mActive && !mFinished; }
    float RemainTime() const { return timeTarget - mElapsedTime; }

private:
    bool mActive = false;
    bool mFinished = true;
    float mElapsedTime = 0.0f;
};

class MiscTimerJob {
public:
    // The job's two floats: elapsed time and a finished flag (0 or 1).
    using Results = std::array<float, 2>;

    struct CountdownJob {
        float deltaTime = 0.0f;
        float timeTarget = 0.0f;
        std::shared_ptr<Results> results;
        void Execute() const;
    };

    std::function<void()> onFinished;
    float timeTarget = 0.0f;

    // Makes the result array (cleared); Destroy releases it.
    void Init();
    void Destroy();
    void Start(float pTagetTime);
    // Steps by the engine's scaled frame time (the argument is not used); needs Init first.
    void Update(float pDeltaTime);
    void Finish();
    void Stop();
    float elapsedTime() const { return mElapsedTime; }
    bool active() const { return mActive; }
    bool finished() const { return mFinished; }
    bool IsRunning() const { return mActive && !mFinished; }
    float RemainTime() const { return timeTarget - mElapsedTime; }

private:
    std::shared_ptr<Results> mResults;
    CountdownJob mJob;
    engine::JobHandle mJobHandle;
    float mElapsedTime = 0.0f;
    bool mActive = false;
    bool mFinished = true;
};

}  // namespace Utilities::Common
