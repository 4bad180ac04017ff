/*
 * Defaults the special members where Obstacle is a complete type.
 */
#include "game/Player/CameraFadeObejct.h"

#include "game/Obstacle/Obstacle.h"

CameraFadeObejct::CameraFadeObejct() = default;
CameraFadeObejct::CameraFadeObejct(const CameraFadeObejct& other) = default;
CameraFadeObejct::~CameraFadeObejct() = default;
