#pragma once
// Shakes its object in proportion to the drill's speed (written every frame by the drill controller).
#include "engine/core/ScriptBehaviour.h"
#include "engine/math/Vector3.h"

class CameraShake : public engine::ScriptBehaviour {
public:
    // The drill's speed over its cruising speed.
    static float speedPower;

    engine::Vector3 originalLocalPos;
    float currentAmplitude = 0;
    float maxAmplitude = 0.02f;

    void SetShakeAmplitude(float amplitude);

    void Awake() override;
    void Start() override;
    void LateUpdate() override;
};
