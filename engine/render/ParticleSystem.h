#pragma once
// Particle systems as a headless model: emission over time and in bursts, particles that age, move
// with their velocity and die, looping or one-shot durations, and what happens when a system finishes.
// Systems advance in the frame's tween phase by the scaled frame time (unscaled on request) x the
// simulation speed.
#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/AnimationCurve.h"
#include "engine/math/Color.h"
#include "engine/math/Gradient.h"
#include "engine/math/Vector3.h"

namespace engine {

enum class ParticleSystemCurveMode { Constant = 0, Curve = 1, TwoCurves = 2, TwoConstants = 3 };

// A value that is a constant, a random pick between two constants, or a curve over the system's cycle.
// The single constant and the two bounds are separate fields.
struct MinMaxCurve {
    ParticleSystemCurveMode mode = ParticleSystemCurveMode::Constant;
    float constant = 0.0f;
    float constantMin = 0.0f;
    float constantMax = 0.0f;
    AnimationCurve curve;
    AnimationCurve curveMin;
    AnimationCurve curveMax;
    float curveMultiplier = 1.0f;

    MinMaxCurve() = default;
    MinMaxCurve(float c) : constant(c) {}
    MinMaxCurve(float min, float max) : mode(ParticleSystemCurveMode::TwoConstants), constantMin(min), constantMax(max) {}
    MinMaxCurve(float multiplier, const AnimationCurve& c)
        : mode(ParticleSystemCurveMode::Curve), curve(c), curveMultiplier(multiplier) {}

    // `time` is the position in the cycle (0..1), `lerp` the random blend between the bounds.
    float Evaluate(float time, float lerp = 0.5f) const;
};

enum class ParticleSystemGradientMode { Color = 0, Gradient = 1, TwoColors = 2, TwoGradients = 3, RandomColor = 4 };

// A colour that is fixed, a gradient over the cycle, or a random pick between two colours or gradients.
// The single colour and the two bounds are separate fields.
struct MinMaxGradient {
    ParticleSystemGradientMode mode = ParticleSystemGradientMode::Color;
    Color color = Color::White();
    Color colorMin = Color::White();
    Color colorMax = Color::White();
    Gradient gradient;
    Gradient gradientMin;
    Gradient gradientMax;

    MinMaxGradient() = default;
    MinMaxGradient(const Color& c) : color(c) {}
    MinMaxGradient(const Color& min, const Color& max)
        : mode(ParticleSystemGradientMode::TwoColors), colorMin(min), colorMax(max) {}
    MinMaxGradient(const Gradient& g) : mode(ParticleSystemGradientMode::Gradient), gradient(g) {}

    Color Evaluate(float time, float lerp = 0.5f) const;
};

enum class ParticleSystemStopAction { None = 0, Disable = 1, Destroy = 2, Callback = 3 };
enum class ParticleSystemStopBehavior { StopEmittingAndClear = 0, StopEmitting = 1 };
enum class ParticleSystemSimulationSpace { Local = 0, World = 1, Custom = 2 };
enum class ParticleSystemScalingMode { Hierarchy = 0, Local = 1, Shape = 2 };

struct ParticleSystemMainModule {
    float duration = 5.0f;
    bool loop = true;
    bool prewarm = false;
    MinMaxCurve startDelay{0.0f};
    MinMaxCurve startLifetime{5.0f};
    MinMaxCurve startSpeed{5.0f};
    MinMaxCurve startSize{1.0f};
    MinMaxCurve startRotation{0.0f};
    MinMaxGradient startColor{Color::White()};
    MinMaxCurve gravityModifier{0.0f};
    ParticleSystemSimulationSpace simulationSpace = ParticleSystemSimulationSpace::Local;
    ParticleSystemScalingMode scalingMode = ParticleSystemScalingMode::Local;
    float simulationSpeed = 1.0f;
    bool useUnscaledTime = false;
    bool playOnAwake = true;
    int maxParticles = 1000;
    ParticleSystemStopAction stopAction = ParticleSystemStopAction::None;
};

struct ParticleSystemBurst {
    float time = 0.0f;
    int count = 30;
    int cycleCount = 1;
    float repeatInterval = 0.01f;
};

struct ParticleSystemEmissionModule {
    bool enabled = true;
    MinMaxCurve rateOverTime{10.0f};
    std::vector<ParticleSystemBurst> bursts;

    int burstCount() const { return static_cast<int>(bursts.size()); }
    void SetBursts(std::vector<ParticleSystemBurst> b) { bursts = std::move(b); }
};

struct Particle {
    // In the system's simulation space (local to the system's object, or world).
    Vector3 position;
    Vector3 velocity;
    Color32 startColor{255, 255, 255, 255};
    float startSize = 1.0f;
    float rotation = 0.0f;
    float startLifetime = 1.0f;
    float remainingLifetime = 1.0f;
    uint32_t randomSeed = 0;
};

class ParticleSystem : public Component {
public:
    ParticleSystem() = default;
    ParticleSystem(const ParticleSystem& other) = default;

    ParticleSystemMainModule& main() { return mMain; }
    const ParticleSystemMainModule& main() const { return mMain; }
    ParticleSystemEmissionModule& emission() { return mEmission; }
    const ParticleSystemEmissionModule& emission() const { return mEmission; }

    // With `withChildren` the particle systems below this one (inactive ones included) do the same.
    void Play(bool withChildren = true);
    void Stop(bool withChildren = true, ParticleSystemStopBehavior behavior = ParticleSystemStopBehavior::StopEmitting);
    void Pause(bool withChildren = true);
    void Clear(bool withChildren = true);
    // Emits particles at once (playing or not), up to maxParticles.
    void Emit(int count);
    // Restarts (when asked) and fast-forwards by `t` seconds.
    void Simulate(float t, bool withChildren = true, bool restart = true);

    // Playing from Play until it finishes (a one-shot system: its duration is over and its particles
    // have died) or is stopped; paused systems are not playing.
    bool isPlaying() const { return mPlaying && !mPaused; }
    bool isEmitting() const { return mPlaying && mEmitting && !mPaused; }
    bool isPaused() const { return mPaused; }
    // Not playing and without live particles.
    bool isStopped() const { return !mPlaying && !mPaused && mParticles.empty(); }
    bool IsAlive() const { return mPlaying || !mParticles.empty(); }
    int particleCount() const { return static_cast<int>(mParticles.size()); }
    // How often any system's particle storage has grown: a frame without growth kept its pools.
    static uint64_t StorageGrowthCount();
    // Seconds into the current cycle.
    float time() const { return mTime; }
    void SetTime(float t);

    // Copies the live particles; returns how many were copied.
    int GetParticles(std::vector<Particle>& out) const;
    int GetParticles(Particle* out, int size) const;
    // Replaces the live particles with the first `size` entries (at most maxParticles); particles whose
    // remaining lifetime is 0 or less are dropped.
    void SetParticles(const std::vector<Particle>& particles) { SetParticles(particles.data(), static_cast<int>(particles.size())); }
    void SetParticles(const Particle* particles, int size);

    // Advances by `deltaTime` seconds as a frame would (before the simulation speed).
    void Step(float deltaTime);

    // How many times the system has finished and run its stop action (for tests and tools).
    int stoppedCount() const { return mStoppedCount; }

protected:
    void InternalEnable() override;
    void InternalDisable(bool ownerDeactivated) override;

private:
    template <class F>
    void ForSelfAndChildren(bool withChildren, F&& f);
    void PlaySelf();
    // The most particles the system's own emission keeps alive at once, or 0 when a curve sets the
    // rate or the lifetime.
    int PeakParticles() const;
    void StopSelf(ParticleSystemStopBehavior behavior);
    void EmitOne();
    // Emits the bursts due in (from, to]; `laterAge` is frame time after `to` (past a loop's wrap).
    void FireBursts(float from, float to, bool includeStart, float laterAge);
    void Finish();

    ParticleSystemMainModule mMain;
    ParticleSystemEmissionModule mEmission;
    std::vector<Particle> mParticles;
    bool mPlaying = false;
    bool mEmitting = false;
    bool mPaused = false;
    bool mStopping = false;
    bool mFreshCycle = false;
    float mTime = 0.0f;
    float mDelayLeft = 0.0f;
    float mEmitAccumulator = 0.0f;
    int mStoppedCount = 0;
};

}  // namespace engine
