#pragma once
// Frame clocks, all driven by Engine::Step(dt).
#include <cstdint>

namespace engine {

class Time {
public:
    // Scaled frame time (inside fixed steps: the fixed step).
    static float deltaTime();
    static float unscaledDeltaTime();
    // Scaled game time and unscaled game time since start, seconds.
    static float time();
    static double timeAsDouble();
    static float unscaledTime();
    static double unscaledTimeAsDouble();
    static float realtimeSinceStartup();
    static double realtimeSinceStartupAsDouble();
    static float timeSinceLevelLoad();
    static float fixedTime();
    static float timeScale();
    static void SetTimeScale(float scale);  // negative values become 0
    static float fixedDeltaTime();
    static void SetFixedDeltaTime(float step);  // at least 0.0001
    static float maximumDeltaTime();
    static void SetMaximumDeltaTime(float value);
    static int frameCount();
    static bool inFixedTimeStep();
    static int targetFrameRate();
    static void SetTargetFrameRate(int fps);

    // Engine internals.
    static void BeginFrame(float unscaledDt);
    static void BeginFixedStep();
    static void EndFixedStep();
    static void MarkLevelLoaded();
    static void Reset();
};

}  // namespace engine
