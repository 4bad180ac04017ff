#include "engine/render/Camera.h"

// World point to screen point through the level camera; no camera: the point itself (an overlay canvas).
engine::Vector3 CoinFlyWorldToScreen(engine::Camera* cam, const engine::Vector3& worldPos) {
    return cam != nullptr ? cam->WorldToScreenPoint(worldPos) : worldPos;
}
