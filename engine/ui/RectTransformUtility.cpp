/*
 * Turns screen points into rays, world points and points local to a UI rectangle, and world points
 * back into screen points. The containment test asks for a local point, which asks for a world
 * point on the rectangle's plane, which asks for a ray; a failure in either point conversion makes
 * the answer false. A Camera converts by itself, another object through the shared bridge, and
 * otherwise screen and world x and y are taken as equal.
 */
#include "engine/ui/RectTransformUtility.h"

#include <cmath>

#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"

namespace engine {

namespace {
struct Bridge {
    RectTransformUtility::WorldToScreenFn worldToScreen;
    RectTransformUtility::ScreenToRayFn screenToRay;
};
Bridge& GetBridge() {
    static Bridge b;
    return b;
}
}  // namespace

// Replaces both functions at once; an empty one leaves that direction on the no-camera path.
void RectTransformUtility::SetCameraBridge(WorldToScreenFn worldToScreen, ScreenToRayFn screenToRay) {
    GetBridge() = Bridge{std::move(worldToScreen), std::move(screenToRay)};
}

Ray RectTransformUtility::ScreenPointToRay(Object* camera, const Vector2& screenPoint) {
    if (auto* cam = dynamic_cast<Camera*>(camera)) return cam->ScreenPointToRay(Vector3(screenPoint.x, screenPoint.y, 0.0f));
    Bridge& b = GetBridge();
    if (camera != nullptr && b.screenToRay) return b.screenToRay(camera, screenPoint);
    return Ray(Vector3(screenPoint.x, screenPoint.y, -100.0f), Vector3::Forward());
}

Vector2 RectTransformUtility::WorldToScreenPoint(Object* camera, const Vector3& worldPoint) {
    if (auto* cam = dynamic_cast<Camera*>(camera)) {
        Vector3 s = cam->WorldToScreenPoint(worldPoint);
        return Vector2(s.x, s.y);
    }
    Bridge& b = GetBridge();
    if (camera != nullptr && b.worldToScreen) {
        Vector3 s = b.worldToScreen(camera, worldPoint);
        return Vector2(s.x, s.y);
    }
    return Vector2(worldPoint.x, worldPoint.y);
}

bool RectTransformUtility::ScreenPointToWorldPointInRectangle(const RectTransform* rect, const Vector2& screenPoint,
                                                              Object* camera, Vector3& worldPoint) {
    worldPoint = Vector3::Zero();
    if (rect == nullptr) return false;
    Ray ray = ScreenPointToRay(camera, screenPoint);
    // Intersect the ray with the rectangle's plane (through its position, facing its forward axis).
    Vector3 normal = rect->rotation() * Vector3::Back();
    Vector3 origin = rect->position();
    float denom = Vector3::Dot(ray.direction, normal);
    // A ray running along the plane does not meet it at one point, and dividing by so small a
    // value would throw the result far away.
    if (std::fabs(denom) < 1e-6f) return false;
    // The normal's sign cancels in the division. With no camera and an unrotated rectangle at z =
    // 0, screen point (30, 40) starts at z = -100, t is 100 and the hit is (30, 40, 0).
    float t = Vector3::Dot(origin - ray.origin, normal) / denom;
    worldPoint = ray.GetPoint(t);
    return true;
}

bool RectTransformUtility::ScreenPointToLocalPointInRectangle(const RectTransform* rect, const Vector2& screenPoint,
                                                              Object* camera, Vector2& localPoint) {
    localPoint = Vector2::Zero();
    Vector3 world;
    if (!ScreenPointToWorldPointInRectangle(rect, screenPoint, camera, world)) return false;
    Vector3 local = rect->InverseTransformPoint(world);
    // An infinite or NaN result counts as a miss and leaves localPoint at zero.
    if (!std::isfinite(local.x) || !std::isfinite(local.y)) return false;
    localPoint = Vector2(local.x, local.y);
    return true;
}

bool RectTransformUtility::RectangleContainsScreenPoint(const RectTransform* rect, const Vector2& screenPoint,
                                                        Object* camera) {
    Vector2 local;
    if (!ScreenPointToLocalPointInRectangle(rect, screenPoint, camera, local)) return false;
    return rect->rect().Contains(local);
}

}  // namespace engine
