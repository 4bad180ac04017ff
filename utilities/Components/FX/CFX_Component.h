#pragma once
// Effect components placed on the effect object itself: they count their own lifetime in their
// per-frame update (unscaled time) and switch their own object off at the end.
#include <functional>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/ScriptBehaviour.h"
#include "engine/render/Animator.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "utilities/Common/FX/ParticleMovement.h"

namespace Utilities::Components {

class CFX_Component : public engine::ScriptBehaviour {
public:
    CFX_Component() = default;
    CFX_Component(const CFX_Component&) = default;

    bool initialized = false;
    std::function<void()> onHidden;
    // May be set in the editor; else found by the set-up.
    std::vector<engine::Ref<engine::Renderer>> renderers;
    // Seconds; may be set in the editor, recomputed when the set-up finds something to measure.
    float lifeTime = 0.0f;

    virtual void Initialize();
    virtual float GetLifeTime();
    // Counts `pCustomLifeTime` (the lifetime when 0 or less) of unscaled time before hiding, only with
    // `pAutoDeactive`; without it the count is switched off.
    virtual void Play(bool pAutoDeactive, float pCustomLifeTime);
    virtual void Stop() = 0;
    virtual void Clear() = 0;
    virtual void SetSortingOrder(int pValue);
    virtual void Validate() = 0;

    void Start() override;
    void Update() override;

protected:
    void EnsureInitialized() {
        if (!initialized) Initialize();
    }

    bool mAutoDeactive = false;
    float mElapsedTime = 0.0f;
    float mCustomLifeTime = 0.0f;
};

class CFX_ParticleComponent : public CFX_Component,
                              public Utilities::Common::detail::ParticleMovement<CFX_ParticleComponent> {
public:
    CFX_ParticleComponent() = default;
    CFX_ParticleComponent(const CFX_ParticleComponent&) = default;

    // Some emitting system loops.
    bool isLoop = false;
    engine::Ref<engine::ParticleSystem> mMain;
    std::vector<engine::Ref<engine::ParticleSystem>> mParticleSystems;

    void Play(bool pAutoDeactive, float pCustomLifeTime) override;
    void Stop() override;
    void Clear() override;
    void Validate() override;
    const std::vector<engine::Ref<engine::ParticleSystem>>& GetParticleSystems();
    void Loop(bool pValue);
    void Scale(float pValue);

    // For the movement operations: per-particle moves run on this component.
    void EnsureReady() { EnsureInitialized(); }
    const std::vector<engine::Ref<engine::ParticleSystem>>* Systems() const { return &mParticleSystems; }
    void StartMoveRoutine(engine::Routine routine) { StartCoroutine(std::move(routine)); }
};

class CFX_AnimationComponent : public CFX_Component {
public:
    CFX_AnimationComponent() = default;
    CFX_AnimationComponent(const CFX_AnimationComponent&) = default;

    // May be set in the editor; else the object's own.
    engine::Ref<engine::Animator> animator;

    void Play(bool pAutoDeactive, float pCustomLifeTime) override;
    void Play(int pTriggerValue, bool pAutoDeactive);
    float GetLifeTime() override;
    void Stop() override;
    void Clear() override;
    void Validate() override;

    int triggerValue() const { return mTriggerValue; }
    void SetTriggerValue(int value);
    int GetCurrentTriggerValue() const;

private:
    float CurrentStateLength() const;
    void StartAnimator();

    int mTriggerValue = 0;
};

}  // namespace Utilities::Components
