#pragma once
// What both particle effect wrappers share: moving the live particles of one particle system (the
// controllable system) towards a target, all together or one after another, and recolouring the
// systems. `Owner` provides EnsureReady() (its set-up), Systems() (its particle systems, or none while
// unset) and StartMoveRoutine(routine) (where per-particle moves run).
#include <algorithm>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Color.h"
#include "engine/math/Gradient.h"
#include "engine/render/ParticleSystem.h"
#include "utilities/Common/LifeToken.h"

namespace Utilities::Common::detail {

template <class Owner>
class ParticleMovement {
public:
    std::function<void()> onFinishedMovement;
    std::function<void()> onFinishedMovementSeparately;
    // Set in the editor: the system whose live particles are moved.
    engine::Ref<engine::ParticleSystem> mControllableParticle;
    // The copy of the live particles taken at the last capture, and their positions then.
    std::vector<engine::Particle> mParticles;
    std::vector<engine::Vector3> mParticlesPos;

    // A fresh copy sized by the live count (filled by GetEmitsPosition).
    std::vector<engine::Particle> GetEmits() {
        self().EnsureReady();
        engine::ParticleSystem* ps = mControllableParticle.Get();
        mParticles.assign(ps != nullptr ? static_cast<size_t>(ps->particleCount()) : 0u, engine::Particle{});
        return mParticles;
    }
    std::vector<engine::Vector3> GetEmitsPosition() {
        self().EnsureReady();
        engine::ParticleSystem* ps = mControllableParticle.Get();
        mParticlesPos.assign(ps != nullptr ? static_cast<size_t>(ps->particleCount()) : 0u, engine::Vector3::Zero());
        if (ps == nullptr) return mParticlesPos;
        const int n = ps->GetParticles(mParticles.data(), static_cast<int>(mParticles.size()));
        for (int i = 0; i < n && i < static_cast<int>(mParticlesPos.size()); ++i)
            mParticlesPos[static_cast<size_t>(i)] = mParticles[static_cast<size_t>(i)].position;
        return mParticlesPos;
    }
    void StopMovement() {
        GetEmits();
        GetEmitsPosition();
        for (engine::Particle& p : mParticles) p.velocity = engine::Vector3::Zero();
        WriteBack();
    }

    // Routines the caller starts. A duration of 0 or less arrives at once.
    engine::Routine IE_MoveEmits(engine::Transform* pDestination, float pDuration, float pDelay) {
        return MoveAll(engine::Ref<engine::Transform>(pDestination), pDuration, pDelay, false);
    }
    engine::Routine IE_MoveEmitsEase(engine::Transform* pDestination, float pDuration, float pDelay) {
        return MoveAll(engine::Ref<engine::Transform>(pDestination), pDuration, pDelay, true);
    }
    // Particle i starts i x (duration / count) after the capture; the finish call comes a duration
    // after the last start (at once when there are no live particles).
    engine::Routine IE_MoveEmitsSeparately(engine::Transform* pDestination, float pDuration, float pDelay) {
        return MoveSeparately(engine::Ref<engine::Transform>(pDestination), pDuration, pDelay);
    }
    void MoveEmit(engine::Transform* pDestination, float pDuration, int pIndex) {
        self().StartMoveRoutine(IEMoveEmit(engine::Ref<engine::Transform>(pDestination), pDuration, pIndex));
    }

    // With `pOverideAlpha` each system keeps its current alpha.
    void SetColor(const engine::Color& pColor, bool pOverideAlpha) {
        self().EnsureReady();
        for (engine::ParticleSystem* ps : LiveSystems()) {
            engine::Color c = pColor;
            if (pOverideAlpha) c.a = ps->main().startColor.color.a;
            ps->main().startColor = engine::MinMaxGradient(c);
        }
    }
    // With `pOverideAlpha` the given alphas are used; without it each colour keeps its current alpha.
    void SetColors(const engine::Color& pColor1, const engine::Color& pColor2, bool pOverideAlpha) {
        self().EnsureReady();
        for (engine::ParticleSystem* ps : LiveSystems()) {
            engine::MinMaxGradient g = ps->main().startColor;
            engine::Color single = pColor1, lower = pColor1, upper = pColor2;
            if (!pOverideAlpha) {
                single.a = g.color.a;
                lower.a = g.colorMin.a;
                upper.a = g.colorMax.a;
            }
            g.color = single;
            g.colorMin = lower;
            g.colorMax = upper;
            ps->main().startColor = g;
        }
    }
    void SetGradient(const engine::Gradient& pGradient) {
        for (engine::ParticleSystem* ps : LiveSystems()) ps->main().startColor = engine::MinMaxGradient(pGradient);
    }
    // Keys evenly spread from 0 to 1; alphas beyond the given ones come from the colours. Only systems
    // whose start colour is a gradient change.
    void SetGradient(const std::vector<engine::Color>& pClolors, const std::vector<float>& pAlphas) {
        self().EnsureReady();
        std::vector<engine::GradientColorKey> colorKeys;
        std::vector<engine::GradientAlphaKey> alphaKeys;
        const size_t count = pClolors.size();
        const float step = count > 1 ? 1.0f / static_cast<float>(count - 1) : 0.0f;
        for (size_t i = 0; i < count; ++i) {
            const float time = static_cast<float>(i) * step;
            colorKeys.emplace_back(pClolors[i], time);
            alphaKeys.emplace_back(i < pAlphas.size() ? pAlphas[i] : pClolors[i].a, time);
        }
        for (engine::ParticleSystem* ps : LiveSystems()) {
            engine::MinMaxGradient g = ps->main().startColor;
            if (g.mode != engine::ParticleSystemGradientMode::Gradient) continue;
            g.gradient.SetKeys(colorKeys, alphaKeys);
            ps->main().startColor = g;
        }
    }

    engine::Routine IEMoveEmit(engine::Ref<engine::Transform> pDestination, float pDuration, int pIndex) {
        const std::shared_ptr<const bool> live = mLife.Watch();
        if (pIndex < 0 || pIndex >= static_cast<int>(mParticles.size())) co_return;
        float elapsed = 0.0f;
        co_await engine::NextFrame();
        while (*live) {
            bool ended = false;
            elapsed = std::min(elapsed + engine::Time::deltaTime(), pDuration);
            const float r = pDuration > 0.0f ? elapsed / pDuration : 1.0f;
            // A later capture may have shrunk the copy; this move has nothing left to move then.
            if (pIndex >= static_cast<int>(mParticles.size()) || pIndex >= static_cast<int>(mParticlesPos.size()))
                co_return;
            const size_t i = static_cast<size_t>(pIndex);
            try {
                if (!pDestination) throw engine::MissingReferenceException("the move's target has been destroyed");
                const engine::Vector3 target = pDestination->position();
                mParticles[i].position = mParticlesPos[i] + (target - mParticlesPos[i]) * std::clamp(r, 0.0f, 1.0f);
                WriteBack();
            } catch (const std::exception& e) {
                engine::Debug::LogError(e.what());
                ended = true;
            }
            if (r >= 1.0f || ended) {
                // Written back at once, so the last particle to arrive fades too.
                mParticles[i].startColor = engine::Color32(0, 0, 0, 0);
                WriteBack();
                if (std::function<void()> finished = onFinishedMovementSeparately) finished();
                co_return;
            }
            co_await engine::NextFrame();
        }
    }

protected:
    ParticleMovement() = default;
    ParticleMovement(const ParticleMovement&) = default;
    ParticleMovement& operator=(const ParticleMovement&) = default;

    void WriteBack() {
        if (engine::ParticleSystem* ps = mControllableParticle.Get()) ps->SetParticles(mParticles);
    }

    bool mMovingSeparately = false;

private:
    // The movement routines are handed to callers, who may start them anywhere: they end once this
    // object is gone. Callbacks are called from copies, so one that frees this object keeps its captures.
    LifeToken mLife;

    Owner& self() { return static_cast<Owner&>(*this); }
    std::vector<engine::ParticleSystem*> LiveSystems() {
        std::vector<engine::ParticleSystem*> out;
        if (const auto* systems = self().Systems())
            for (const auto& r : *systems)
                if (engine::ParticleSystem* ps = r.Get()) out.push_back(ps);
        return out;
    }

    void PlaceAll(const engine::Vector3& target, float t) {
        const size_t n = std::min(mParticles.size(), mParticlesPos.size());
        for (size_t i = 0; i < n; ++i) mParticles[i].position = mParticlesPos[i] + (target - mParticlesPos[i]) * t;
        WriteBack();
    }

    engine::Routine MoveAll(engine::Ref<engine::Transform> dest, float duration, float delay, bool easeStart) {
        const std::shared_ptr<const bool> live = mLife.Watch();
        if (delay > 0.0f) co_await engine::WaitForSeconds(delay);
        if (!*live) co_return;
        GetEmits();
        GetEmitsPosition();
        float elapsed = 0.0f;
        if (easeStart) co_await engine::NextFrame();
        while (*live) {
            if (!dest) {
                engine::Debug::LogError("Particle move: the target has been destroyed");
                co_return;
            }
            elapsed = std::min(elapsed + engine::Time::deltaTime(), duration);
            const float t = duration > 0.0f ? std::clamp(elapsed / duration, 0.0f, 1.0f) : 1.0f;
            PlaceAll(dest->position(), t);
            if (t >= 1.0f || elapsed >= duration) {
                if (std::function<void()> finished = onFinishedMovement) finished();
                co_return;
            }
            co_await engine::NextFrame();
        }
    }

    engine::Routine MoveSeparately(engine::Ref<engine::Transform> dest, float duration, float delay) {
        const std::shared_ptr<const bool> live = mLife.Watch();
        if (delay > 0.0f) co_await engine::WaitForSeconds(delay);
        if (!*live) co_return;
        GetEmits();
        GetEmitsPosition();
        const int n = static_cast<int>(mParticles.size());
        if (n == 0) {
            // Nothing to move: finished at once rather than waiting forever.
            if (std::function<void()> finished = onFinishedMovement) finished();
            co_return;
        }
        mMovingSeparately = true;
        const float interval = duration / static_cast<float>(n);
        for (int i = 0; i < n; ++i) {
            MoveEmit(dest.Get(), duration, i);
            co_await engine::WaitForSeconds(interval);
            if (!*live) co_return;
        }
        co_await engine::WaitForSeconds(duration - interval);
        if (!*live) co_return;
        mMovingSeparately = false;
        // Named: GCC 12 destroys a lambda written inside a co_await expression twice.
        auto settled = [live, this] { return !*live || !mMovingSeparately; };
        co_await engine::WaitUntil(settled);
        if (!*live) co_return;
        if (std::function<void()> finished = onFinishedMovement) finished();
    }
};

// The particle lifetime of one system: the upper start-lifetime constant when above 0, else its
// single constant.
inline float ParticleLifetime(const engine::ParticleSystem& ps) {
    const engine::MinMaxCurve& c = ps.main().startLifetime;
    return c.constantMax > 0.0f ? c.constantMax : c.constant;
}

}  // namespace Utilities::Common::detail
