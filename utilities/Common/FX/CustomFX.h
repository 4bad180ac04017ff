#pragma once
// Plain effect wrappers around a scene object (the container): play, stop, clear, drawing order,
// lifetime, and a timed self-hide that runs on the scheduler host, so it finishes whether or not the
// container stays active. They can be built from code around an object or kept as settings inside a
// scene component (then set up at their first operation).
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/render/Animator.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "utilities/Common/FX/ParticleMovement.h"
#include "utilities/Common/LifeToken.h"

namespace Utilities::Common {

class CustomFX {
public:
    std::function<void()> onHidden;

    CustomFX() = default;
    explicit CustomFX(engine::GameObject* pObj) : mContainer(pObj) {}
    // A copy shares the settings, not the running self-hide.
    CustomFX(const CustomFX& other);
    CustomFX& operator=(const CustomFX& other);
    // Stops the self-hide so it never outlives the wrapper.
    virtual ~CustomFX();

    engine::GameObject* container() const { return mContainer.Get(); }
    void SetContainer(engine::GameObject* obj) { mContainer = obj; }
    engine::Transform* transform() const { return mContainer ? mContainer->transform() : nullptr; }
    bool available() const { return mAvailable; }
    bool enabled() const { return mEnable; }
    // Stores the value and switches the container on or off.
    void SetEnabled(bool value);

    virtual void Initialize() {}
    virtual float GetLifeTime();
    // With `pAutoDeactive`, hides itself after its lifetime of scaled game time.
    virtual void Play(bool pAutoDeactive);
    virtual void Stop() {}
    virtual void Clear() {}
    virtual void SetSortingOrder(int pValue);

    // Restarts the self-hide: after the lifetime when `pCustomTime` is exactly 0, else after that time.
    void AutoDeactive(float pCustomTime);
    void SetPosition(const engine::Vector3& pPosition);

protected:
    void EnsureInitialized() {
        if (!mInitialized) Initialize();
    }
    // `hide` reads false once this wrapper is gone or has started another self-hide.
    engine::Routine iEAutoDeactive(float wait, std::shared_ptr<const bool> hide);

    bool mAvailable = false;
    engine::Ref<engine::GameObject> mContainer;
    std::vector<engine::Ref<engine::Renderer>> mRenderers;
    bool mHasRenderers = false;
    // The prepared wait of the default self-hide, in seconds.
    float mWaitForDeactive = 0.0f;
    engine::Coroutine mDeactiveCoroutine;
    LifeToken mHide;
    float mLifeTime = 0.0f;
    bool mInitialized = false;
    bool mEnable = false;
};

class CFX_Particle : public CustomFX, public detail::ParticleMovement<CFX_Particle> {
public:
    CFX_Particle() = default;
    // Wraps the object and sets up at once.
    explicit CFX_Particle(engine::GameObject* pObj);
    CFX_Particle(const CFX_Particle& other);
    CFX_Particle& operator=(const CFX_Particle& other);
    ~CFX_Particle() override;

    void Initialize() override;
    void Play(bool pAutoDeactive) override;
    void Stop() override;
    void Clear() override;
    const std::vector<engine::Ref<engine::ParticleSystem>>& GetParticleSystems();

    // For the movement operations.
    void EnsureReady() { EnsureInitialized(); }
    const std::vector<engine::Ref<engine::ParticleSystem>>* Systems() const {
        return mParticleSystems ? &*mParticleSystems : nullptr;
    }
    void StartMoveRoutine(engine::Routine routine);

private:
    void StopMoveRoutines();

    // Unset until the set-up found a container to search.
    std::optional<std::vector<engine::Ref<engine::ParticleSystem>>> mParticleSystems;
    std::vector<engine::Coroutine> mMoveRoutines;
};

class CFX_UAnimation : public CustomFX {
public:
    engine::Ref<engine::Animator> animator;

    CFX_UAnimation() = default;
    explicit CFX_UAnimation(engine::GameObject* pObj);

    void Initialize() override;
    float GetLifeTime() override;
    void Play(bool pAutoDeactive) override;
    void Play(int pTriggerValue, bool pAutoDeactive);
    void Stop() override { SetEnabled(false); }

    int triggerValue() const { return mTriggerValue; }
    // A new value sets the animator's integer "trigger" and re-reads the lifetime; the same value does
    // nothing.
    void SetTriggerValue(int value);
    int GetCurrentTriggerValue() const;

private:
    float CurrentStateLength() const;
    void StartAnimator();

    int mTriggerValue = 0;
};

}  // namespace Utilities::Common
