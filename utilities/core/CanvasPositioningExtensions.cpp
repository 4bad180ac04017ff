/*
 * Turns world, screen and viewport points into positions measured from the canvas centre. World
 * and screen points are first reduced to viewport fractions, then viewportToCanvasPosition scales
 * them, so the canvas check sits in that one place. A missing canvas or camera is logged and gives
 * zero, which is also the result for the exact centre, so the value alone does not reveal a
 * failure.
 */
#include "utilities/core/CanvasPositioningExtensions.h"

#include "engine/base/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace core {

using engine::Vector3;

Vector3 CanvasPositioningExtensions::viewportToCanvasPosition(const engine::Canvas* canvas,
                                                              const Vector3& viewportPosition) {
    const engine::RectTransform* rt = canvas != nullptr && !canvas->IsDestroyed() ? canvas->rectTransform() : nullptr;
    if (rt == nullptr) {
        engine::Debug::LogError("CanvasPositioningExtensions: no canvas rectangle");
        return Vector3::Zero();
    }
    const engine::Vector2 size = rt->rect().size();
    // On an 800 x 600 canvas, viewport (0.75, 0.5) gives (200, 0, 0).
    return {(viewportPosition.x - 0.5f) * size.x, (viewportPosition.y - 0.5f) * size.y, 0.0f};
}

Vector3 CanvasPositioningExtensions::screenToCanvasPosition(const engine::Canvas* canvas,
                                                            const Vector3& screenPosition) {
    const float w = static_cast<float>(engine::Screen::width());
    const float h = static_cast<float>(engine::Screen::height());
    // A zero screen dimension gives the fraction 0 instead of a division by zero.
    const Vector3 viewport(w > 0.0f ? screenPosition.x / w : 0.0f, h > 0.0f ? screenPosition.y / h : 0.0f, 0.0f);
    return viewportToCanvasPosition(canvas, viewport);
}

Vector3 CanvasPositioningExtensions::worldToCanvasPosition(const engine::Canvas* canvas,
                                                           const Vector3& worldPosition,
                                                           const engine::Camera* camera,
                                                           bool useNormalizeViewPort) {
    if (camera == nullptr) camera = engine::Camera::main();
    if (camera == nullptr) {
        engine::Debug::LogError("CanvasPositioningExtensions.worldToCanvasPosition: no camera");
        return Vector3::Zero();
    }
    Vector3 v = camera->WorldToViewportPoint(worldPosition);
    if (useNormalizeViewPort) {
        // Maps camera fractions to full-screen fractions. For a camera covering the right half (x
        // 0.5, width 0.5), its own centre 0.5 becomes 0.5 + 0.5 x 0.5 = 0.75.
        const engine::Rect& r = camera->rect();
        v.x = r.x + v.x * r.width;
        v.y = r.y + v.y * r.height;
    }
    return viewportToCanvasPosition(canvas, v);
}

}  // namespace core
