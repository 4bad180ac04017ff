#include "game/Player/CameraShake.h"

float CameraShake::speedPower = 0;

void CameraShake::SetShakeAmplitude(float amplitude) { currentAmplitude = amplitude; }
void CameraShake::Awake() { originalLocalPos = transform()->localPosition(); }
void CameraShake::Start() { speedPower = 0; }
void CameraShake::LateUpdate() {}
