#pragma once
// Camera-space conversions for orthographic and perspective cameras.
#include "engine/math/Bounds.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/render/Camera.h"

namespace engine {
class RectTransform;
}

namespace Utilities::Common {

class CameraHelper {
public:
    // (2 x orthographic size x the camera's aspect, 2 x orthographic size).
    static engine::Vector2 Size(const engine::Camera* camera);
    // Centred on the camera, sized with the screen's aspect, depth 0.
    static engine::Bounds OrthographicBounds(const engine::Camera* camera);
    static engine::Vector3 ScreenPointToWorldPoint(const engine::Camera* camera, const engine::Vector3& screenPoint);
    static bool InsideOrthographicCamera(const engine::Camera* pCamera, const engine::Vector3& pWorldPosition);
    static bool InsideCamera(const engine::Vector3& pPosition, const engine::Camera* pCamera, float pExtXRatio,
                             float pExtYRatio);
    // The camera's viewport point scaled to the canvas rectangle, centred on it; z 0.
    static engine::Vector3 WorldPointToCanvasPoint(const engine::Camera* camera, const engine::Vector3& worldPos,
                                                   const engine::RectTransform* canvasRect);
    static engine::Vector3 MousePointToWorldPoint(const engine::Camera* pCamera);

private:
    static float ScreenAspect();
};

}  // namespace Utilities::Common
