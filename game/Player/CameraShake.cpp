#include "game/Player/CameraShake.h"

#include "engine/math/Random.h"

float CameraShake::speedPower = 0;

void CameraShake::Awake() { originalLocalPos = transform()->localPosition(); }

// A new level starts without shake until the drill moves.
void CameraShake::Start() { speedPower = 0; }

void CameraShake::SetShakeAmplitude(float amplitude) {
    currentAmplitude = amplitude;
    if (amplitude <= 0) {
        currentAmplitude = 0;
        transform()->SetLocalPosition(originalLocalPos);
    }
}

void CameraShake::LateUpdate() {
    if (speedPower > 0.5f) {
        currentAmplitude = speedPower * maxAmplitude;
        if (currentAmplitude > 0) {
            // Sideways and up only; the depth is never shaken.
            engine::Vector3 r = engine::Random::InsideUnitSphere();
            transform()->SetLocalPosition({originalLocalPos.x + r.x * currentAmplitude,
                                           originalLocalPos.y + r.y * currentAmplitude, originalLocalPos.z});
        }
    } else {
        currentAmplitude = 0;
    }
}
