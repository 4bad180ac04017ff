/*
 * Plays, stops and times effects on a scene object, with one wrapper driving its particle systems
 * and the other its animator. Initialize gathers the components and works out the lifetime, either
 * in the constructor or at first use through EnsureInitialized. Play switches the container on
 * and, when asked, arms AutoDeactive, whose routine later clears, stops and switches off the
 * effect before raising onHidden. Starting another self-hide, assigning to the wrapper or
 * destroying it stops the running timer.
 */
#include "utilities/Common/FX/CustomFX.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "utilities/Common/ComponentExtension.h"
#include "utilities/Common/CoroutineUtil.h"
#include "utilities/Common/MiscHelper.h"

namespace Utilities::Common {

// ---- CustomFX ----

CustomFX::CustomFX(const CustomFX& other)
    : onHidden(other.onHidden),
      mAvailable(other.mAvailable),
      mContainer(other.mContainer),
      mRenderers(other.mRenderers),
      mHasRenderers(other.mHasRenderers),
      mWaitForDeactive(other.mWaitForDeactive),
      mLifeTime(other.mLifeTime),
      mInitialized(other.mInitialized),
      mEnable(other.mEnable) {}

CustomFX& CustomFX::operator=(const CustomFX& other) {
    if (this == &other) return *this;
    // The running self-hide was timed for the old settings, so it is stopped and its token renewed
    // before the container is replaced; otherwise it would switch off the newly assigned one.
    if (mDeactiveCoroutine) CoroutineUtil::StopCoroutine(mDeactiveCoroutine);
    mDeactiveCoroutine = engine::Coroutine();
    mHide.Renew();
    onHidden = other.onHidden;
    mAvailable = other.mAvailable;
    mContainer = other.mContainer;
    mRenderers = other.mRenderers;
    mHasRenderers = other.mHasRenderers;
    mWaitForDeactive = other.mWaitForDeactive;
    mLifeTime = other.mLifeTime;
    mInitialized = other.mInitialized;
    mEnable = other.mEnable;
    return *this;
}

CustomFX::~CustomFX() {
    if (mDeactiveCoroutine) CoroutineUtil::StopCoroutine(mDeactiveCoroutine);
}

void CustomFX::SetEnabled(bool value) {
    mEnable = value;
    if (engine::GameObject* c = mContainer.Get()) c->SetActive(value);
}

float CustomFX::GetLifeTime() {
    EnsureInitialized();
    return mLifeTime;
}

void CustomFX::Play(bool pAutoDeactive) {
    if (pAutoDeactive) AutoDeactive(0.0f);
}

void CustomFX::SetSortingOrder(int pValue) {
    EnsureInitialized();
    if (!mHasRenderers) return;
    for (auto& r : mRenderers)
        if (engine::Renderer* renderer = r.Get()) renderer->SetSortingOrder(pValue);
}

void CustomFX::AutoDeactive(float pCustomTime) {
    if (mDeactiveCoroutine) CoroutineUtil::StopCoroutine(mDeactiveCoroutine);
    mHide.Renew();
    // With a prepared wait of 5, passing 0 waits 5 seconds and passing 2 waits 2.
    const float wait = pCustomTime == 0.0f ? mWaitForDeactive : pCustomTime;
    mDeactiveCoroutine = CoroutineUtil::StartCoroutine(iEAutoDeactive(wait, mHide.Watch()));
}

engine::Routine CustomFX::iEAutoDeactive(float wait, std::shared_ptr<const bool> hide) {
    co_await engine::WaitForSeconds(wait);
    Clear();
    Stop();
    // Switching the container off runs its components' disable callbacks, which may free this wrapper.
    SetEnabled(false);
    // `hide` lives in the routine's own frame, so it can still be read when the wrapper is gone.
    // It also reads false if switching off led to a new self-hide, and the callback is then left
    // to that one.
    if (!*hide) co_return;
    // Called from a copy: the callback may free this wrapper, its own holder.
    const std::function<void()> hidden = onHidden;
    MiscExtension::Raise(hidden);
}

void CustomFX::SetPosition(const engine::Vector3& pPosition) {
    if (engine::Transform* t = transform()) t->SetPosition(pPosition);
}

// ---- CFX_Particle ----

CFX_Particle::CFX_Particle(engine::GameObject* pObj) : CustomFX(pObj) { Initialize(); }

// The copy starts with no move routines; those under way stay with the source.
CFX_Particle::CFX_Particle(const CFX_Particle& other)
    : CustomFX(other), detail::ParticleMovement<CFX_Particle>(other), mParticleSystems(other.mParticleSystems) {}

CFX_Particle& CFX_Particle::operator=(const CFX_Particle& other) {
    if (this == &other) return *this;
    // Running moves index into the particle copies that the assignment below replaces, so they are
    // stopped first.
    StopMoveRoutines();
    CustomFX::operator=(other);
    detail::ParticleMovement<CFX_Particle>::operator=(other);
    mParticleSystems = other.mParticleSystems;
    return *this;
}

// Runs before the base parts are destroyed, while the members used by the moves still exist.
CFX_Particle::~CFX_Particle() { StopMoveRoutines(); }

void CFX_Particle::StopMoveRoutines() {
    for (auto& c : mMoveRoutines)
        if (c) CoroutineUtil::StopCoroutine(c);
    mMoveRoutines.clear();
}

void CFX_Particle::StartMoveRoutine(engine::Routine routine) {
    // Handles that test false are dropped first, so the list does not grow with every move ever
    // started.
    std::erase_if(mMoveRoutines, [](const engine::Coroutine& c) { return !c; });
    mMoveRoutines.push_back(CoroutineUtil::StartCoroutine(std::move(routine)));
}

void CFX_Particle::Initialize() {
    // Set before the container check, so a missing container is logged once and not at each
    // operation. The systems then stay unset, which makes Play, Stop and Clear return early. A
    // container assigned later needs an explicit Initialize call.
    mInitialized = true;
    engine::GameObject* c = mContainer.Get();
    if (c == nullptr) {
        engine::Debug::LogError("CFX_Particle: no container to wrap");
        return;
    }
    std::vector<engine::Ref<engine::ParticleSystem>> systems;
    for (engine::ParticleSystem* ps : ComponentExtension::FindComponentsInChildren<engine::ParticleSystem>(c))
        systems.emplace_back(ps);
    mParticleSystems = std::move(systems);
    mRenderers.clear();
    for (engine::Renderer* r : ComponentExtension::FindComponentsInChildren<engine::Renderer>(c))
        mRenderers.emplace_back(r);
    mHasRenderers = true;
    float maxLifetime = 0.0f, maxDuration = 0.0f;
    bool gathered = false;
    for (const auto& r : *mParticleSystems) {
        const engine::ParticleSystem* ps = r.Get();
        if (ps == nullptr) continue;
        // The first live system's values are taken as they are, and later ones only raise them.
        // Lifetimes 1.5 and 3 with durations 5 and 2 give maxima of 3 and 5, so the effect's
        // lifetime becomes 5.
        maxLifetime = gathered ? std::max(maxLifetime, detail::ParticleLifetime(*ps)) : detail::ParticleLifetime(*ps);
        maxDuration = gathered ? std::max(maxDuration, ps->main().duration) : ps->main().duration;
        gathered = true;
    }
    if (gathered) {
        mAvailable = true;
        mLifeTime = std::max(maxLifetime, maxDuration);
    }
    mWaitForDeactive = gathered ? mLifeTime : 0.0f;
}

void CFX_Particle::Play(bool pAutoDeactive) {
    EnsureInitialized();
    if (!mParticleSystems) return;
    // A finished self-hide leaves the container off and emission disabled, so both are switched on
    // again here. Clear removes what is left of an earlier run before the restart.
    if (engine::GameObject* c = mContainer.Get()) c->SetActive(true);
    for (auto& r : *mParticleSystems) {
        if (engine::ParticleSystem* ps = r.Get()) {
            ps->Clear();
            ps->Play();
            ps->emission().enabled = true;
        }
    }
    if (pAutoDeactive) AutoDeactive(0.0f);
}

void CFX_Particle::Stop() {
    EnsureInitialized();
    if (!mParticleSystems) return;
    for (auto& r : *mParticleSystems) {
        if (engine::ParticleSystem* ps = r.Get()) {
            ps->Stop();
            ps->emission().enabled = false;
        }
    }
}

void CFX_Particle::Clear() {
    EnsureInitialized();
    if (!mParticleSystems) return;
    for (auto& r : *mParticleSystems)
        if (engine::ParticleSystem* ps = r.Get()) ps->Clear();
}

const std::vector<engine::Ref<engine::ParticleSystem>>& CFX_Particle::GetParticleSystems() {
    // Static because the method returns a reference, which must stay valid after the call.
    static const std::vector<engine::Ref<engine::ParticleSystem>> none;
    EnsureInitialized();
    return mParticleSystems ? *mParticleSystems : none;
}

// ---- CFX_UAnimation ----

CFX_UAnimation::CFX_UAnimation(engine::GameObject* pObj) : CustomFX(pObj) { Initialize(); }

// Reads the state that layer 0 is in at the moment of the call, so the result can change as the
// animator moves on; without an animator it is 0.
float CFX_UAnimation::CurrentStateLength() const {
    const engine::Animator* a = animator.Get();
    return a != nullptr ? a->GetCurrentAnimatorStateInfo(0).length : 0.0f;
}

void CFX_UAnimation::Initialize() {
    mInitialized = true;
    engine::GameObject* c = mContainer.Get();
    if (c == nullptr) {
        engine::Debug::LogError("CFX_UAnimation: no container to wrap");
        return;
    }
    animator = c->GetComponent<engine::Animator>();
    if (animator) {
        mLifeTime = CurrentStateLength();
        mAvailable = true;
        mWaitForDeactive = mLifeTime;
    }
    // The object's own renderer first, then every renderer the search finds (itself included).
    engine::Renderer* own = c->GetComponent<engine::Renderer>();
    const std::vector<engine::Renderer*> found = c->GetComponentsInChildren<engine::Renderer>();
    mRenderers.clear();
    mHasRenderers = own != nullptr || !found.empty();
    if (!mHasRenderers) return;
    // When the search returns this renderer too, it is listed twice, and SetSortingOrder just sets
    // the same value on it again.
    if (own != nullptr) mRenderers.emplace_back(own);
    for (engine::Renderer* r : found) mRenderers.emplace_back(r);
}

float CFX_UAnimation::GetLifeTime() {
    EnsureInitialized();
    // Read afresh because the current state may have changed. The self-hide's wait is not updated
    // here; it follows Initialize and SetTriggerValue.
    if (animator) mLifeTime = CurrentStateLength();
    return mLifeTime;
}

// Both Play overloads test `animator` before calling this, since it is dereferenced here without a
// check.
void CFX_UAnimation::StartAnimator() {
    if (engine::GameObject* c = mContainer.Get()) c->SetActive(true);
    animator->SetEnabled(true);
    animator->Rebind();
}

void CFX_UAnimation::Play(bool pAutoDeactive) {
    EnsureInitialized();
    if (!animator) return;
    StartAnimator();
    if (pAutoDeactive) AutoDeactive(0.0f);
}

void CFX_UAnimation::Play(int pTriggerValue, bool pAutoDeactive) {
    EnsureInitialized();
    if (!animator) return;
    StartAnimator();
    // Must come before AutoDeactive: a new value refreshes the wait that AutoDeactive reads when
    // it starts the timer.
    SetTriggerValue(pTriggerValue);
    if (pAutoDeactive) AutoDeactive(0.0f);
}

void CFX_UAnimation::SetTriggerValue(int value) {
    if (value == mTriggerValue) return;
    // Stored even without an animator, so triggerValue() can differ from GetCurrentTriggerValue(),
    // which asks the animator itself and gives 0 when there is none.
    mTriggerValue = value;
    if (engine::Animator* a = animator.Get()) {
        a->SetInteger("trigger", value);
        mLifeTime = CurrentStateLength();
        mWaitForDeactive = mLifeTime;
    }
}

int CFX_UAnimation::GetCurrentTriggerValue() const {
    const engine::Animator* a = animator.Get();
    return a != nullptr ? a->GetInteger("trigger") : 0;
}

}  // namespace Utilities::Common
