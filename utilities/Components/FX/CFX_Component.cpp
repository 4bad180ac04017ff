/*
 * Runs an effect for a measured or given time and then hides its object. The first use of most
 * operations triggers a one-time set-up, in which Validate gathers the parts and measures the
 * lifetime. Play restarts the count and leaves the component enabled only if it should hide
 * itself; Update then counts and, at the end, clears, stops, raises the callback and deactivates
 * the object. The particle and animation variants supply their own measuring, starting and
 * stopping around this shared countdown.
 */
#include "utilities/Components/FX/CFX_Component.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "utilities/Common/ComponentExtension.h"
#include "utilities/Common/MiscHelper.h"

namespace Utilities::Components {

using Utilities::Common::ComponentExtension;

// ---- CFX_Component ----

void CFX_Component::Initialize() {
    // EnsureInitialized tests this flag, so set-up is not retried even if Validate found nothing;
    // call Initialize directly to measure again.
    initialized = true;
    Validate();
}

float CFX_Component::GetLifeTime() {
    EnsureInitialized();
    return lifeTime;
}

void CFX_Component::Play(bool pAutoDeactive, float pCustomLifeTime) {
    mElapsedTime = 0.0f;
    // With a lifetime of 2, passing 0 counts 2 seconds and passing 0.5 counts half a second.
    // GetLifeTime is virtual, so an animation is measured at this moment.
    mCustomLifeTime = pCustomLifeTime > 0.0f ? pCustomLifeTime : GetLifeTime();
    mAutoDeactive = pAutoDeactive;
    SetEnabled(pAutoDeactive);
}

void CFX_Component::SetSortingOrder(int pValue) {
    EnsureInitialized();
    for (auto& r : renderers)
        if (engine::Renderer* renderer = r.Get()) renderer->SetSortingOrder(pValue);
}

void CFX_Component::Start() { EnsureInitialized(); }

void CFX_Component::Update() {
    // Also covers a component enabled without a Play and an effect with no lifetime: the count
    // stops and the object stays visible.
    if (!mAutoDeactive || mCustomLifeTime <= 0.0f) {
        SetEnabled(false);
        return;
    }
    mElapsedTime += engine::Time::unscaledDeltaTime();
    if (mElapsedTime >= mCustomLifeTime) {
        Clear();
        Stop();
        // Called from a copy: the callback may replace itself.
        const std::function<void()> hidden = onHidden;
        Utilities::Common::MiscExtension::Raise(hidden);
        // Comes after the callback, so a Play on this same effect from inside the callback is
        // hidden again here.
        gameObject()->SetActive(false);
    }
}

// ---- CFX_ParticleComponent ----

void CFX_ParticleComponent::Validate() {
    isLoop = false;
    if (!mMain) mMain = GetComponentInChildren<engine::ParticleSystem>();
    if (mParticleSystems.empty())
        for (engine::ParticleSystem* ps : ComponentExtension::FindComponentsInChildren<engine::ParticleSystem>(gameObject()))
            mParticleSystems.emplace_back(ps);
    if (renderers.empty())
        for (engine::Renderer* r : ComponentExtension::FindComponentsInChildren<engine::Renderer>(gameObject()))
            renderers.emplace_back(r);
    // Only emitting systems count towards the lifetime: their particle lifetimes and their durations.
    bool any = false;
    float maxLifetime = 0.0f, maxDuration = 0.0f;
    for (auto& r : mParticleSystems) {
        engine::ParticleSystem* ps = r.Get();
        if (ps == nullptr) {
            // An empty entry is reported under the object's name and skipped; the others still
            // count.
            engine::Debug::LogError(gameObject()->name());
            continue;
        }
        if (!ps->emission().enabled) continue;
        maxLifetime = any ? std::max(maxLifetime, Utilities::Common::detail::ParticleLifetime(*ps))
                          : Utilities::Common::detail::ParticleLifetime(*ps);
        maxDuration = any ? std::max(maxDuration, ps->main().duration) : ps->main().duration;
        any = true;
        if (ps->main().loop) isLoop = true;
    }
    // Two separate maxima, not a sum per system: lifetimes 1 and 3 with durations 5 and 2 give
    // max(3, 5) = 5. If nothing emits, the earlier lifeTime stays.
    if (any) lifeTime = std::max(maxLifetime, maxDuration);
}

void CFX_ParticleComponent::Play(bool pAutoDeactive, float pCustomLifeTime) {
    // Set-up has to precede the loop, since Validate measures only systems that emit as
    // configured, while the loop turns emission on for all of them.
    EnsureInitialized();
    gameObject()->SetActive(true);
    for (auto& r : mParticleSystems) {
        if (engine::ParticleSystem* ps = r.Get()) {
            ps->Clear();
            ps->Play();
            ps->emission().enabled = true;
        }
    }
    CFX_Component::Play(pAutoDeactive, pCustomLifeTime);
}

void CFX_ParticleComponent::Stop() {
    EnsureInitialized();
    for (auto& r : mParticleSystems) {
        if (engine::ParticleSystem* ps = r.Get()) {
            ps->Stop();
            // Stays off until the next Play turns it on again.
            ps->emission().enabled = false;
        }
    }
}

void CFX_ParticleComponent::Clear() {
    EnsureInitialized();
    for (auto& r : mParticleSystems)
        if (engine::ParticleSystem* ps = r.Get()) ps->Clear();
}

const std::vector<engine::Ref<engine::ParticleSystem>>& CFX_ParticleComponent::GetParticleSystems() {
    EnsureInitialized();
    return mParticleSystems;
}

void CFX_ParticleComponent::Loop(bool pValue) {
    EnsureInitialized();
    // Replaces the measured flag and each system's own setting. lifeTime is not measured again, so
    // a self-hiding play ends at the same time as before.
    isLoop = pValue;
    for (auto& r : mParticleSystems)
        if (engine::ParticleSystem* ps = r.Get()) ps->main().loop = pValue;
}

// Sets the scale rather than multiplying it: calling twice with 2 leaves 2. It does not trigger
// set-up, so nothing happens while mMain is empty.
void CFX_ParticleComponent::Scale(float pValue) {
    if (engine::ParticleSystem* ps = mMain.Get()) ps->transform()->SetLocalScale({pValue, pValue, pValue});
}

// ---- CFX_AnimationComponent ----

float CFX_AnimationComponent::CurrentStateLength() const {
    // Looks at layer 0 only.
    const engine::Animator* a = animator.Get();
    return a != nullptr ? a->GetCurrentAnimatorStateInfo(0).length : 0.0f;
}

void CFX_AnimationComponent::Validate() {
    if (!animator) animator = GetComponent<engine::Animator>();
    if (animator) lifeTime = CurrentStateLength();
    if (!renderers.empty()) return;
    // The object's own renderer first, then every renderer the search finds (itself included).
    engine::Renderer* own = GetComponent<engine::Renderer>();
    const std::vector<engine::Renderer*> found = GetComponentsInChildren<engine::Renderer>();
    if (own != nullptr) renderers.emplace_back(own);
    for (engine::Renderer* r : found) renderers.emplace_back(r);
}

float CFX_AnimationComponent::GetLifeTime() {
    EnsureInitialized();
    // Measured on every call because the length belongs to whichever state is current; a
    // configured lifeTime is kept only when there is no animator.
    if (animator) lifeTime = CurrentStateLength();
    return lifeTime;
}

void CFX_AnimationComponent::StartAnimator() {
    gameObject()->SetActive(true);
    animator->SetEnabled(true);
    animator->Rebind();
}

void CFX_AnimationComponent::Play(int pTriggerValue, bool pAutoDeactive) {
    EnsureInitialized();
    if (!animator) return;
    StartAnimator();
    SetTriggerValue(pTriggerValue);
    mElapsedTime = 0.0f;
    mCustomLifeTime = GetLifeTime();
    mAutoDeactive = pAutoDeactive;
    SetEnabled(pAutoDeactive);
}

void CFX_AnimationComponent::Play(bool pAutoDeactive, float pCustomLifeTime) {
    EnsureInitialized();
    if (!animator) return;
    StartAnimator();
    CFX_Component::Play(pAutoDeactive, pCustomLifeTime);
}

// Stop and Clear both just deactivate the object, so for animations it is already inactive when
// Update raises onHidden.
void CFX_AnimationComponent::Stop() { gameObject()->SetActive(false); }
void CFX_AnimationComponent::Clear() { gameObject()->SetActive(false); }

void CFX_AnimationComponent::SetTriggerValue(int value) {
    if (value == mTriggerValue) return;
    mTriggerValue = value;
    if (engine::Animator* a = animator.Get()) {
        a->SetInteger("trigger", value);
        lifeTime = CurrentStateLength();
    }
}

// Asks the animator itself, so the result can differ from triggerValue(), which returns the last
// value stored here.
int CFX_AnimationComponent::GetCurrentTriggerValue() const {
    const engine::Animator* a = animator.Get();
    return a != nullptr ? a->GetInteger("trigger") : 0;
}

}  // namespace Utilities::Components
