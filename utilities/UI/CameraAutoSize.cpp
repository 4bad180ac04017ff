/*
 * Scales a camera's size or field of view by the ratio of design aspect to screen aspect, once at
 * Start and afterwards only when RefreshCameraSize is called, so a later screen change needs that
 * call.
 */
#include "utilities/UI/CameraAutoSize.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"
#include "engine/math/Maths.h"
#include "engine/render/Screen.h"

namespace {
float ScreenAspect() {
    return static_cast<float>(engine::Screen::width()) / static_cast<float>(engine::Screen::height());
}
// Only fitWidth: the fitted value; only fitHeight: the base; both or neither: the larger.
float Choose(bool fitWidth, bool fitHeight, float fitted, float base) {
    if (fitWidth && !fitHeight) return fitted;
    if (fitHeight && !fitWidth) return base;
    return std::max(fitted, base);
}
}  // namespace

void CameraOrthographicAutoSize::Start() {
    orthoCamera = GetComponent<engine::Camera>();
    RefreshCameraSize();
}

void CameraOrthographicAutoSize::RefreshCameraSize() {
    engine::Camera* c = orthoCamera.Get();
    if (c == nullptr) return;
    // Base size 5 on a 0.45 screen gives 5 * (0.5625 / 0.45) = 6.25.
    const float fitted = baseOrthographicSize * (baseAspectRatio / ScreenAspect());
    c->SetOrthographicSize(Choose(fitWidth, fitHeight, fitted, baseOrthographicSize));
}

void CameraPerspectiveAutoSize::Start() {
    cam = GetComponent<engine::Camera>();
    RefreshCameraSize();
}

void CameraPerspectiveAutoSize::RefreshCameraSize() {
    engine::Camera* c = cam.Get();
    if (c == nullptr) return;
    // The field of view has no effect on an orthographic camera.
    if (c->orthographic()) {
        engine::Debug::LogWarning("Camera đang để Orthographic, tự động chuyển sang Perspective.");
        c->SetOrthographic(false);
    }
    const float half = baseVerticalFOV * 0.5f * engine::Maths::Deg2Rad;
    // Visible width follows the tangent of the half angle, not the angle: 60 degrees on a 0.45
    // screen becomes about 71.6, not 75.
    const float fitted = 2.0f * std::atan(std::tan(half) * baseAspectRatio / ScreenAspect()) * engine::Maths::Rad2Deg;
    c->SetFieldOfView(Choose(fitWidth, fitHeight, fitted, baseVerticalFOV));
}
