/*
 * Holds the frame clocks in one global record and advances them. BeginFrame adds the frame's delta
 * to the scaled, unscaled and real clocks. Between BeginFixedStep and EndFixedStep, deltaTime,
 * time and timeAsDouble answer from the fixed clock, so the same script code works in both kinds
 * of update.
 */
#include "engine/core/Time.h"

#include <algorithm>

namespace engine {

namespace {
struct Clocks {
    float delta = 0.0f;
    float unscaledDelta = 0.0f;
    // Totals are doubles because small deltas added to a large float total would be rounded away;
    // the float getters narrow only the result.
    double time = 0.0;
    double unscaledTime = 0.0;
    double realtime = 0.0;
    double levelLoadTime = 0.0;
    double fixedTime = 0.0;
    float timeScale = 1.0f;
    float fixedDelta = 0.02f;
    float maximumDelta = 0.3333333f;
    int frameCount = 0;
    bool inFixed = false;
    int targetFrameRate = -1;
};
Clocks gClocks;
}  // namespace

float Time::deltaTime() { return gClocks.inFixed ? gClocks.fixedDelta : gClocks.delta; }
float Time::unscaledDeltaTime() { return gClocks.unscaledDelta; }
float Time::time() { return static_cast<float>(gClocks.inFixed ? gClocks.fixedTime : gClocks.time); }
double Time::timeAsDouble() { return gClocks.inFixed ? gClocks.fixedTime : gClocks.time; }
float Time::unscaledTime() { return static_cast<float>(gClocks.unscaledTime); }
double Time::unscaledTimeAsDouble() { return gClocks.unscaledTime; }
float Time::realtimeSinceStartup() { return static_cast<float>(gClocks.realtime); }
double Time::realtimeSinceStartupAsDouble() { return gClocks.realtime; }
float Time::timeSinceLevelLoad() { return static_cast<float>(gClocks.time - gClocks.levelLoadTime); }
float Time::fixedTime() { return static_cast<float>(gClocks.fixedTime); }
float Time::timeScale() { return gClocks.timeScale; }
// NaN also ends up as 0, since the comparison is false for it.
void Time::SetTimeScale(float scale) { gClocks.timeScale = scale > 0.0f ? scale : 0.0f; }
float Time::fixedDeltaTime() { return gClocks.fixedDelta; }
void Time::SetFixedDeltaTime(float step) { gClocks.fixedDelta = std::max(step, 0.0001f); }
float Time::maximumDeltaTime() { return gClocks.maximumDelta; }
// Not below the current fixed step: with a step of 0.02, asking for 0.01 stores 0.02.
void Time::SetMaximumDeltaTime(float value) { gClocks.maximumDelta = std::max(value, gClocks.fixedDelta); }
int Time::frameCount() { return gClocks.frameCount; }
bool Time::inFixedTimeStep() { return gClocks.inFixed; }
int Time::targetFrameRate() { return gClocks.targetFrameRate; }
void Time::SetTargetFrameRate(int fps) { gClocks.targetFrameRate = fps; }

void Time::BeginFrame(float unscaledDt) {
    // A negative or NaN delta counts as 0, so the clocks do not run backwards, though the frame is
    // still counted. A delta of 0.02 at time scale 0.5 adds 0.01 to time and 0.02 to unscaledTime.
    float dt = unscaledDt > 0.0f ? unscaledDt : 0.0f;
    ++gClocks.frameCount;
    gClocks.unscaledDelta = dt;
    gClocks.delta = dt * gClocks.timeScale;
    gClocks.time += gClocks.delta;
    gClocks.unscaledTime += dt;
    gClocks.realtime += dt;
}

void Time::BeginFixedStep() {
    // Added before the step's code runs, so the first default step reads a time of 0.02, not 0.
    gClocks.fixedTime += gClocks.fixedDelta;
    gClocks.inFixed = true;
}

void Time::EndFixedStep() { gClocks.inFixed = false; }

void Time::MarkLevelLoaded() { gClocks.levelLoadTime = gClocks.time; }

// Settings such as the time scale and the step sizes go back to their defaults along with the
// clocks.
void Time::Reset() { gClocks = Clocks(); }

}  // namespace engine
