#pragma once
// Canvas coordinates (centred on the canvas, in canvas units) from viewport, screen and world points.
#include "engine/math/Vector3.h"

namespace engine {
class Camera;
class Canvas;
}  // namespace engine

namespace core {

class CanvasPositioningExtensions {
public:
    // ((x - 0.5) x canvas width, (y - 0.5) x canvas height, 0).
    static engine::Vector3 viewportToCanvasPosition(const engine::Canvas* canvas,
                                                    const engine::Vector3& viewportPosition);
    static engine::Vector3 screenToCanvasPosition(const engine::Canvas* canvas, const engine::Vector3& screenPosition);
    // Through `camera`'s viewport (the main camera when none is given); with `useNormalizeViewPort` the
    // viewport point is mapped into the camera's viewport rectangle first.
    static engine::Vector3 worldToCanvasPosition(const engine::Canvas* canvas, const engine::Vector3& worldPosition,
                                                 const engine::Camera* camera = nullptr,
                                                 bool useNormalizeViewPort = false);
};

}  // namespace core
