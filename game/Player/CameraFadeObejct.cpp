#include "game/Player/CameraFadeObejct.h"

CameraFadeObejct::CameraFadeObejct() = default;
CameraFadeObejct::CameraFadeObejct(const CameraFadeObejct& other) : ScriptBehaviour(other) {
    obstacleFade = other.obstacleFade;
}
CameraFadeObejct::~CameraFadeObejct() = default;
