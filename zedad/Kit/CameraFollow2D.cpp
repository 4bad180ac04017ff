/*
 * Moves one object after its target a limited step at a time, and separately fits a camera's
 * orthographic size to its aspect.
 */
#include "zedad/Kit/CameraFollow2D.h"

#include <cmath>

#include "engine/base/Log.h"
#include "engine/math/Maths.h"
#include "zedad/Core/Ez.h"

namespace Zedad {

void CameraFollow2D::LateUpdate() {
    engine::Transform* t = target.Get();
    if (t == nullptr) return;
    // The goal leads by the sine of the target's yaw: one unit towards +x at 90 degrees, none at
    // 0.
    offSet = engine::Vector3(std::sin(t->eulerAngles().y * engine::Maths::Deg2Rad), 0.0f, 0.0f);
    const engine::Vector3 p = t->position();
    const engine::Vector3 goal(p.x + offSet.x, std::max(p.y - 2.0f, 0.0f) + offSet.y, p.z + offSet.z);
    transform()->SetPosition(
        engine::Vector3::MoveTowards(transform()->position(), goal, 40.0f * Ez::TimeMod()));
}

engine::Camera* CameraResize::Cam() {
    if (!cam) cam = GetComponent<engine::Camera>();
    return cam.Get();
}

void CameraResize::CheckCamera() {
    engine::Camera* c = Cam();
    if (c == nullptr) return;
    const float aspect = c->aspect();
    if (!(aspect > 0.0f)) {
        engine::Debug::LogError("CameraResize: the camera has no usable aspect");
        return;
    }
    // At 16:9, 9.6 / 1.778 gives a size of 5.4, which is half the visible height.
    c->SetOrthographicSize(WidthSize / aspect);
}

}  // namespace Zedad
