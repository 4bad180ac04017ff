/*
 * Runs particle systems without drawing them: enabled systems sit in a shared live list, and one
 * frame ticker steps each of them. A step uses up the start delay, ages the existing particles,
 * emits bursts and rate particles, then checks whether the run is over. Play, Stop, Pause and
 * Simulate set the flags that steer later steps, for one system or its whole subtree. The order
 * within a step matters, because new particles must not be aged twice and the end check needs the
 * final particle count.
 */
#include "engine/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"
#include "engine/base/ReusedList.h"
#include "engine/core/GameObject.h"
#include "engine/math/Maths.h"
#include "engine/math/Random.h"
#include "engine/render/RenderModule.h"

namespace engine {

namespace {
constexpr float kGravity = -9.81f;
// Slack for comparing accumulated frame times with durations.
constexpr float kTimeSlack = 1e-6f;
// Shared by all systems: goes up when PlaySelf first reserves storage and when EmitOne makes the
// vector reallocate.
uint64_t gStorageGrowths = 0;

std::vector<Ref<ParticleSystem>>& Live() {
    static std::vector<Ref<ParticleSystem>> list;
    return list;
}

// The static initialiser runs its lambda once, so any entry point may call this freely without
// adding a second ticker.
void EnsureParticleTicker() {
    static const bool done = [] {
        render_detail::EnsureModule();
        render_detail::AddTicker(20, [](float scaled, float unscaled) {
            // A copy, as callbacks may change the live list.
            static ReusedList<Ref<ParticleSystem>> scratch;
            auto list = scratch.Borrow();
            *list = Live();
            for (auto& r : *list) {
                ParticleSystem* ps = r.Get();
                // An earlier step in this pass may have destroyed or disabled a system that is
                // still in the copy.
                if (ps == nullptr || !ps->isLive()) continue;
                ps->Step(ps->main().useUnscaledTime ? unscaled : scaled);
            }
        });
        // The reset empties the list but leaves the ticker registered, since the static guard
        // would not add it again.
        render_detail::AddReset([] { Live().clear(); });
        return true;
    }();
    (void)done;
}

// Tells callers whether a blend value matters, so that constants and single curves take no number
// from Random.
bool NeedsRandom(ParticleSystemCurveMode m) {
    return m == ParticleSystemCurveMode::TwoConstants || m == ParticleSystemCurveMode::TwoCurves;
}
}  // namespace

// Constant modes ignore `time`, and the multiplier scales only the curve modes, after any blend.
// Bounds of 2 and 6 with a lerp of 0.25 give 3.
float MinMaxCurve::Evaluate(float time, float lerp) const {
    switch (mode) {
        case ParticleSystemCurveMode::Constant: return constant;
        case ParticleSystemCurveMode::TwoConstants: return Maths::Lerp(constantMin, constantMax, lerp);
        case ParticleSystemCurveMode::Curve: return curve.Evaluate(time) * curveMultiplier;
        case ParticleSystemCurveMode::TwoCurves:
            return Maths::Lerp(curveMin.Evaluate(time), curveMax.Evaluate(time), lerp) * curveMultiplier;
    }
    return constant;
}

Color MinMaxGradient::Evaluate(float time, float lerp) const {
    switch (mode) {
        case ParticleSystemGradientMode::Color: return color;
        case ParticleSystemGradientMode::Gradient: return gradient.Evaluate(time);
        case ParticleSystemGradientMode::TwoColors: return Color::Lerp(colorMin, colorMax, lerp);
        case ParticleSystemGradientMode::TwoGradients:
            return Color::Lerp(gradientMin.Evaluate(time), gradientMax.Evaluate(time), lerp);
        // Here the random value is the position in the gradient, and `time` plays no part.
        case ParticleSystemGradientMode::RandomColor: return gradient.Evaluate(lerp);
    }
    return color;
}

// Moves and ages a particle by `dt` seconds.
static void AgeParticle(Particle& p, float dt, float gravity) {
    p.remainingLifetime -= dt;
    // Velocity changes before position, so the move already includes this step's gravity. From
    // rest with gravity -9.81 and dt 0.1, velocity.y becomes -0.981 and the particle drops 0.0981.
    p.velocity.y += gravity * dt;
    p.position += p.velocity * dt;
}

// Applies f to this system first, which works even without a game object, and then to the systems
// found below it.
template <class F>
void ParticleSystem::ForSelfAndChildren(bool withChildren, F&& f) {
    f(this);
    if (!withChildren) return;
    GameObject* go = gameObjectOrNull();
    if (go == nullptr) return;
    static ReusedList<ParticleSystem*> scratch;
    auto list = scratch.Borrow();
    go->GetComponentsInChildren<ParticleSystem>(true, *list);
    // The comparison keeps this system from being handled twice if the search returns it as well.
    for (ParticleSystem* ps : *list)
        if (ps != this) f(ps);
}

void ParticleSystem::Play(bool withChildren) {
    ForSelfAndChildren(withChildren, [](ParticleSystem* ps) { ps->PlaySelf(); });
}

uint64_t ParticleSystem::StorageGrowthCount() { return gStorageGrowths; }

// Estimates the starting capacity as rate times lifetime, rounded up, plus one, plus every burst
// cycle, capped at maxParticles. The defaults give 10 * 5 + 1 = 51, and one burst of 30 makes it
// 81. EmitOne can still grow the storage beyond this.
int ParticleSystem::PeakParticles() const {
    // Takes the larger bound of a two-constant value. Curves and non-finite numbers return false,
    // which makes the whole estimate 0.
    auto largest = [](const MinMaxCurve& c, float& out) {
        if (c.mode == ParticleSystemCurveMode::Constant) out = c.constant;
        else if (c.mode == ParticleSystemCurveMode::TwoConstants) out = std::max(c.constantMin, c.constantMax);
        else return false;
        return std::isfinite(out);
    };
    float rate = 0.0f, lifetime = 0.0f;
    if (!largest(mEmission.rateOverTime, rate) || !largest(mMain.startLifetime, lifetime)) return 0;
    // The sum is kept in double so that large rates or bursts cannot overflow an int before the
    // cap is applied.
    double n = std::ceil(static_cast<double>(std::max(0.0f, rate)) * std::max(0.0f, lifetime)) + 1.0;
    for (const ParticleSystemBurst& b : mEmission.bursts)
        n += static_cast<double>(std::max(0, b.count)) * std::max(1, b.cycleCount);
    return static_cast<int>(std::min(n, static_cast<double>(std::max(0, mMain.maxParticles))));
}

// Resuming from a pause keeps the clock, the delay and the emission remainder, and a system that
// is already playing is left alone. Otherwise a new run begins, and particles left from an earlier
// run stay alive.
void ParticleSystem::PlaySelf() {
    EnsureParticleTicker();
    // Room for what the emission keeps alive, so that playing allocates nothing frame by frame.
    if (mParticles.capacity() == 0) {
        mParticles.reserve(static_cast<size_t>(PeakParticles()));
        if (mParticles.capacity() != 0) ++gStorageGrowths;
    }
    if (mPaused) {
        mPaused = false;
        return;
    }
    if (mPlaying) return;
    mPlaying = true;
    mEmitting = true;
    mStopping = false;
    mFreshCycle = true;
    mTime = 0.0f;
    mEmitAccumulator = 0.0f;
    // The delay is picked once per run, at cycle position 0, and a negative result counts as no
    // delay.
    mDelayLeft = std::max(0.0f, mMain.startDelay.Evaluate(0.0f, NeedsRandom(mMain.startDelay.mode) ? Random::Value() : 0.5f));
}

void ParticleSystem::Stop(bool withChildren, ParticleSystemStopBehavior behavior) {
    ForSelfAndChildren(withChildren, [behavior](ParticleSystem* ps) { ps->StopSelf(behavior); });
}

void ParticleSystem::StopSelf(ParticleSystemStopBehavior behavior) {
    // Read before the flags are cleared, so stopping an idle, empty system neither counts as a
    // finish nor runs the stop action again.
    bool wasRunning = mPlaying || mStopping || mPaused;
    mPlaying = false;
    mEmitting = false;
    mPaused = false;
    if (behavior == ParticleSystemStopBehavior::StopEmittingAndClear) mParticles.clear();
    if (mParticles.empty()) {
        mStopping = false;
        if (wasRunning) Finish();
    } else {
        // Live particles run out their lifetimes; the stop action follows when the last one dies.
        mStopping = true;
    }
}

void ParticleSystem::Pause(bool withChildren) {
    ForSelfAndChildren(withChildren, [](ParticleSystem* ps) {
        // An idle, empty system is not marked as paused, because the next Play would then only
        // lift the pause and start nothing.
        if (ps->mPlaying || !ps->mParticles.empty()) ps->mPaused = true;
    });
}

// Leaves the clock and the playing state alone. A one-shot system that has ended its emission
// therefore finishes on its next unpaused step.
void ParticleSystem::Clear(bool withChildren) {
    ForSelfAndChildren(withChildren, [](ParticleSystem* ps) {
        ps->mParticles.clear();
        ps->mEmitAccumulator = 0.0f;
    });
}

// Moves only the clock, without firing the bursts passed over. Negative or non-finite input
// becomes 0, and later times are held at the duration.
void ParticleSystem::SetTime(float t) {
    if (!std::isfinite(t) || t < 0.0f) t = 0.0f;
    mTime = mMain.duration > 0.0f ? std::min(t, mMain.duration) : 0.0f;
}

// Adds at most one particle and does nothing once maxParticles is reached.
void ParticleSystem::EmitOne() {
    if (static_cast<int>(mParticles.size()) >= std::max(0, mMain.maxParticles)) return;
    // Step updates mTime only after emitting, so its new particles sample their curves at the
    // position where the frame began.
    float cycle = mMain.duration > 0.0f ? mTime / mMain.duration : 0.0f;
    auto pick = [](const MinMaxCurve& c, float t) { return c.Evaluate(t, NeedsRandom(c.mode) ? Random::Value() : 0.5f); };
    Particle p;
    // These picks share one Random sequence, so changing their order changes the particles that a
    // given generator state produces.
    p.startLifetime = std::max(0.0f, pick(mMain.startLifetime, cycle));
    p.remainingLifetime = p.startLifetime;
    p.startSize = pick(mMain.startSize, cycle);
    p.rotation = pick(mMain.startRotation, cycle);
    float lerp = 0.5f;
    if (mMain.startColor.mode == ParticleSystemGradientMode::TwoColors ||
        mMain.startColor.mode == ParticleSystemGradientMode::TwoGradients ||
        mMain.startColor.mode == ParticleSystemGradientMode::RandomColor)
        lerp = Random::Value();
    p.startColor = Color32(mMain.startColor.Evaluate(cycle, lerp));
    float speed = pick(mMain.startSpeed, cycle);
    GameObject* go = gameObjectOrNull();
    // World particles start at the object and fly along its forward axis. All other cases start at
    // the origin and fly along +z, to be read in local space.
    if (mMain.simulationSpace == ParticleSystemSimulationSpace::World && go != nullptr) {
        p.position = go->transform()->position();
        p.velocity = go->transform()->forward() * speed;
    } else {
        p.position = Vector3::Zero();
        p.velocity = Vector3(0.0f, 0.0f, speed);
    }
    p.randomSeed = Random::NextUInt();
    // A particle with no lifetime is never stored, so it takes up no room under maxParticles.
    if (p.remainingLifetime > 0.0f) {
        const size_t room = mParticles.capacity();
        mParticles.push_back(p);
        if (mParticles.capacity() != room) ++gStorageGrowths;
    }
}

// Leaves the playing state and the clock untouched; a count of zero or less emits nothing.
void ParticleSystem::Emit(int count) {
    EnsureParticleTicker();
    for (int i = 0; i < count; ++i) EmitOne();
}

// Fires each burst repeat that falls in the window and ages its particles to the end of the frame.
void ParticleSystem::FireBursts(float from, float to, bool includeStart, float laterAge) {
    float g = mMain.gravityModifier.Evaluate(0.0f) * kGravity;
    for (const auto& b : mEmission.bursts) {
        int cycles = std::max(1, b.cycleCount);
        for (int c = 0; c < cycles; ++c) {
            // Repeats lie at least 0.0001 seconds apart. A burst at 1 with three cycles and an
            // interval of 0.5 is due at 1, 1.5 and 2.
            float t = b.time + static_cast<float>(c) * std::max(0.0001f, b.repeatInterval);
            // The window normally leaves out its start, which belonged to the previous frame. A
            // new cycle has no previous frame, so includeStart lets a burst at time 0 fire.
            bool hit = (t > from && t <= to + kTimeSlack) ||
                       (includeStart && t <= from + kTimeSlack && t >= from - kTimeSlack);
            if (!hit) continue;
            // An index stays usable when Emit reallocates the vector, and the loop below covers
            // just the particles that fitted under the cap.
            size_t first = mParticles.size();
            Emit(b.count);
            // Particles of a burst inside the frame have lived the rest of the frame already.
            float age = std::max(0.0f, to - t) + laterAge;
            for (size_t i = first; i < mParticles.size(); ++i) AgeParticle(mParticles[i], age, g);
        }
    }
    // Ageing may have used up a short lifetime within this same frame.
    std::erase_if(mParticles, [](const Particle& p) { return p.remainingLifetime <= kTimeSlack; });
}

// Callers clear mPlaying or mStopping first, otherwise the next step would finish the same run
// again. The count rises even without a game object, and Destroy removes the whole object, not
// just this component.
void ParticleSystem::Finish() {
    ++mStoppedCount;
    GameObject* go = gameObjectOrNull();
    if (go == nullptr) return;
    switch (mMain.stopAction) {
        case ParticleSystemStopAction::Disable: go->SetActive(false); break;
        case ParticleSystemStopAction::Destroy: Object::Destroy(go); break;
        default: break;
    }
}

// Paused systems and negative or non-finite times change nothing. A zero step is accepted, as it
// can still fire the bursts at the start of a new run.
void ParticleSystem::Step(float deltaTime) {
    if (!std::isfinite(deltaTime) || deltaTime < 0.0f || mPaused) return;
    // A negative simulation speed counts as 0. Existing particles use this full time even while
    // the start delay holds back emission.
    const float ageDt = deltaTime * std::max(0.0f, mMain.simulationSpeed);
    float dt = ageDt;  // emission time, after any start delay

    if (mPlaying && mDelayLeft > 0.0f) {
        mDelayLeft -= dt;
        if (mDelayLeft > 0.0f) {
            dt = 0.0f;
        } else {
            // With 0.05 of delay left and a step of 0.2, mDelayLeft is now -0.15, so emission gets
            // the remaining 0.15 seconds.
            dt = -mDelayLeft;  // the part of the frame after the delay ended
            mDelayLeft = 0.0f;
        }
    }

    // Age and move the live particles first, so new ones start with their full lifetime.
    if (ageDt > 0.0f && !mParticles.empty()) {
        float g = mMain.gravityModifier.Evaluate(0.0f) * kGravity;
        for (auto& p : mParticles) AgeParticle(p, ageDt, g);
        std::erase_if(mParticles, [](const Particle& p) { return p.remainingLifetime <= kTimeSlack; });
    }

    // mFreshCycle lets the first emitting step through even when dt is 0, for example when the
    // delay ends exactly with the frame.
    if (mPlaying && mEmitting && mDelayLeft <= 0.0f && (dt > 0.0f || mFreshCycle)) {
        float duration = std::max(0.0f, mMain.duration);
        float from = mTime;
        float to = mTime + dt;
        bool includeStart = mFreshCycle;
        mFreshCycle = false;
        bool ended = false;
        if (to + kTimeSlack >= duration) {
            if (mMain.loop && duration > 0.0f) {
                // Bursts of the rest of this cycle, then of the start of the next ones.
                float next = to - duration;
                while (next >= duration) next -= duration;
                // The slack can end a cycle slightly early, which leaves a tiny negative
                // remainder.
                if (next < 0.0f) next = 0.0f;
                if (mEmission.enabled) FireBursts(from, duration, includeStart, next);
                to = next;
                from = 0.0f;
                includeStart = true;
            } else {
                // A one-shot run stops its clock at the duration. A looping system with zero
                // duration also lands here, since it has no cycle to wrap.
                to = duration;
                ended = true;
            }
        }
        if (mEmission.enabled) {
            FireBursts(from, to, includeStart, 0.0f);
            float cycle = duration > 0.0f ? to / duration : 0.0f;
            float rate = mEmission.rateOverTime.Evaluate(cycle);
            // A non-finite rate would spoil the accumulator for all later frames.
            if (rate > 0.0f && std::isfinite(rate)) {
                // Fractions carry over between frames: a rate of 10 with dt 0.25 gives 2.5, so two
                // particles are emitted and 0.5 is kept, and the next frame reaches 3.
                mEmitAccumulator += rate * dt;
                int n = static_cast<int>(std::floor(mEmitAccumulator + kTimeSlack));
                if (n > 0) {
                    mEmitAccumulator -= static_cast<float>(n);
                    // The slack may round 0.9999999 up to a whole particle, which would leave a
                    // small negative remainder.
                    if (mEmitAccumulator < 0.0f) mEmitAccumulator = 0.0f;
                    Emit(n);
                }
            }
        }
        mTime = to;
        if (ended) mEmitting = false;
    }

    // A one-shot system is over once its duration has passed and its last particle has died.
    if (mPlaying && !mEmitting && mParticles.empty()) {
        mPlaying = false;
        Finish();
    } else if (mStopping && mParticles.empty()) {
        mStopping = false;
        Finish();
    }
}

void ParticleSystem::Simulate(float t, bool withChildren, bool restart) {
    ForSelfAndChildren(withChildren, [t, restart](ParticleSystem* ps) {
        // With mPlaying or mPaused still set, PlaySelf would return early instead of starting a
        // new run.
        if (restart) {
            ps->mParticles.clear();
            ps->mPlaying = false;
            ps->mPaused = false;
            ps->PlaySelf();
        }
        // The whole of `t` is one step, so the start delay and the simulation speed apply to it
        // too.
        ps->Step(t);
    });
}

int ParticleSystem::GetParticles(std::vector<Particle>& out) const {
    out = mParticles;
    return static_cast<int>(out.size());
}

int ParticleSystem::GetParticles(Particle* out, int size) const {
    if (out == nullptr || size <= 0) return 0;
    int n = std::min(size, static_cast<int>(mParticles.size()));
    std::copy_n(mParticles.begin(), n, out);
    return n;
}

// The old particles go first, so a null or empty input simply clears the system.
void ParticleSystem::SetParticles(const Particle* particles, int size) {
    mParticles.clear();
    if (particles == nullptr || size <= 0) return;
    // The cap limits the entries read, not those kept: with five entries, a maximum of 3 and one
    // dead among the first three, two remain.
    int n = std::min(size, std::max(0, mMain.maxParticles));
    for (int i = 0; i < n; ++i)
        if (particles[i].remainingLifetime > 0.0f) mParticles.push_back(particles[i]);
}

void ParticleSystem::InternalEnable() {
    EnsureParticleTicker();
    auto& list = Live();
    // The search prevents a second entry, which would step the system twice per frame.
    if (std::find(list.begin(), list.end(), this) == list.end()) list.emplace_back(this);
    if (mMain.playOnAwake) {
        // Clearing the old state makes PlaySelf start a full new run instead of resuming or
        // ignoring the call.
        mParticles.clear();
        mPlaying = false;
        mPaused = false;
        mStopping = false;
        PlaySelf();
    }
}

// Ends the run without Finish, so no stop action runs and the stopped count stays the same. Null
// references are swept from the live list on the way.
void ParticleSystem::InternalDisable(bool) {
    auto& list = Live();
    std::erase_if(list, [this](const Ref<ParticleSystem>& r) { return !r || r.Get() == this; });
    // An inactive system holds no particles and plays again only when asked (or on activation).
    mParticles.clear();
    mPlaying = false;
    mEmitting = false;
    mPaused = false;
    mStopping = false;
}

}  // namespace engine
