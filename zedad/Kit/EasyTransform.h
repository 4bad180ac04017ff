#pragma once
// Follow / look-at / spin / ping-pong scale / ping-pong fade on any object, run by the chosen engine
// callback or by its owner.
#include "engine/core/Ref.h"
#include "engine/core/ScriptBehaviour.h"
#include "engine/math/Vector3.h"
#include "engine/ui/CanvasGroup.h"

namespace Zedad {

enum class UpdateType : int { UPDATE = 0, FIXED_UPDATE = 1, LATE_UPDATE = 2 };

class EasyTransform : public engine::ScriptBehaviour {
public:
    bool IsManualUpdate = false;
    bool IsTimeScale = true;
    Zedad::UpdateType UpdateType = Zedad::UpdateType::UPDATE;
    engine::Ref<engine::Transform> FollowTarget;
    engine::Vector3 FollowTargetOffset;
    engine::Ref<engine::Transform> LookAtTarget;
    engine::Vector3 Rotate;
    bool RotateRandom = false;
    int RotateDirection = 1;
    bool IsScale = false;
    engine::Vector3 ScaleFrom;
    engine::Vector3 ScaleTo;
    float ScaleTime = 1.0f;
    float ScaleTimer = 0.0f;
    bool IsFade = false;
    engine::Ref<engine::CanvasGroup> canvasGroup;
    float FadeFrom = 0.0f;
    float FadeTo = 0.0f;
    float FadeTime = 1.0f;
    float FadeTimer = 0.0f;

    // One step of every enabled behaviour.
    void ManualUpdate();

    void Start() override;
    void Update() override;
    void FixedUpdate() override;
    void LateUpdate() override;

private:
    bool Spins() const;
    float StepTime() const;
};

}  // namespace Zedad
