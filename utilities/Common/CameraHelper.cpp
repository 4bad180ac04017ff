/*
 * Converts points between screen, world and canvas space and tests whether a point is in view. The
 * orthographic helpers rebuild the view rectangle from the camera's position and orthographic size
 * and assume a camera that is not rotated, while the others ask the camera itself for the
 * projection. Nothing is stored between calls.
 */
#include "utilities/Common/CameraHelper.h"

#include "engine/base/Log.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/render/Screen.h"
#include "engine/ui/RectTransform.h"

namespace Utilities::Common {

using engine::Vector2;
using engine::Vector3;

float CameraHelper::ScreenAspect() {
    const int h = engine::Screen::height();
    // The casts come before the division, so 1920 by 1080 gives about 1.78 and not 1.
    return h != 0 ? static_cast<float>(engine::Screen::width()) / static_cast<float>(h) : 1.0f;
}

Vector2 CameraHelper::Size(const engine::Camera* camera) {
    const float h = 2.0f * camera->orthographicSize();
    return {h * camera->aspect(), h};
}

engine::Bounds CameraHelper::OrthographicBounds(const engine::Camera* camera) {
    const float h = 2.0f * camera->orthographicSize();
    return engine::Bounds(camera->transform()->position(), Vector3(h * ScreenAspect(), h, 0.0f));
}

Vector3 CameraHelper::ScreenPointToWorldPoint(const engine::Camera* camera, const Vector3& screenPoint) {
    const float h = 2.0f * camera->orthographicSize();
    const Vector2 size(h * ScreenAspect(), h);
    const Vector3 pos = camera->transform()->position();
    const float sw = static_cast<float>(engine::Screen::width());
    const float sh = static_cast<float>(engine::Screen::height());
    const float x = sw != 0.0f ? screenPoint.x / sw : 0.0f;
    const float y = sh != 0.0f ? screenPoint.y / sh : 0.0f;
    // With orthographic size 5, a 1920 by 1080 screen and the camera at the origin, the view is
    // 17.78 by 10, so screen point (1920, 540) becomes (8.89, 0).
    return {pos.x - size.x * 0.5f + x * size.x, pos.y - size.y * 0.5f + y * size.y, 0.0f};
}

bool CameraHelper::InsideOrthographicCamera(const engine::Camera* pCamera, const Vector3& p) {
    engine::Bounds b = OrthographicBounds(pCamera);
    Vector3 mn = b.min(), mx = b.max();
    // Points on the border count as inside, and depth is ignored.
    return p.x >= mn.x && p.x <= mx.x && p.y >= mn.y && p.y <= mx.y;
}

bool CameraHelper::InsideCamera(const Vector3& pPosition, const engine::Camera* pCamera, float ex, float ey) {
    Vector3 v = pCamera->WorldToViewportPoint(pPosition);
    // The margins are fractions of the view: 0.1 accepts -0.1 to 1.1. The depth test drops points
    // behind the camera, whose x and y could still fall in range.
    return v.x >= -ex && v.x <= 1.0f + ex && v.y >= -ey && v.y <= 1.0f + ey && v.z > 0.0f;
}

Vector3 CameraHelper::WorldPointToCanvasPoint(const engine::Camera* camera, const Vector3& worldPos,
                                              const engine::RectTransform* canvasRect) {
    if (camera == nullptr || canvasRect == nullptr) {
        engine::Debug::LogError("CameraHelper.WorldPointToCanvasPoint: missing camera or canvas");
        return Vector3::Zero();
    }
    const Vector3 v = camera->WorldToViewportPoint(worldPos);
    const Vector2 size = canvasRect->rect().size();
    // Viewport x 0.75 on a canvas 800 wide gives 600 - 400 = 200, measured from its centre.
    return {v.x * size.x - size.x * 0.5f, v.y * size.y - size.y * 0.5f, 0.0f};
}

Vector3 CameraHelper::MousePointToWorldPoint(const engine::Camera* pCamera) {
    return pCamera->ScreenToWorldPoint(engine::Input::mousePosition());
}

}  // namespace Utilities::Common
