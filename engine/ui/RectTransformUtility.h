#pragma once
// Conversions between screen points and UI rectangles. Without a camera (overlay canvases) screen
// points and world points coincide on the z = 0 plane, looking along +z. A camera of the rendering
// layer converts through its projection; other camera objects go through an installable bridge, and
// with none they are treated as no camera.
#include <functional>

#include "engine/math/Ray.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace engine {

class Object;
class RectTransform;

class RectTransformUtility {
public:
    using WorldToScreenFn = std::function<Vector3(Object* camera, const Vector3& world)>;
    using ScreenToRayFn = std::function<Ray(Object* camera, const Vector2& screen)>;
    static void SetCameraBridge(WorldToScreenFn worldToScreen, ScreenToRayFn screenToRay);

    static bool RectangleContainsScreenPoint(const RectTransform* rect, const Vector2& screenPoint,
                                             Object* camera = nullptr);
    // The point where the screen ray meets the rectangle's plane, in the rectangle's local space.
    static bool ScreenPointToLocalPointInRectangle(const RectTransform* rect, const Vector2& screenPoint, Object* camera,
                                                   Vector2& localPoint);
    static bool ScreenPointToWorldPointInRectangle(const RectTransform* rect, const Vector2& screenPoint, Object* camera,
                                                   Vector3& worldPoint);
    static Vector2 WorldToScreenPoint(Object* camera, const Vector3& worldPoint);
    static Ray ScreenPointToRay(Object* camera, const Vector2& screenPoint);
    static Vector2 PixelAdjustPoint(const Vector2& point, const RectTransform*, const void*) { return point; }
};

}  // namespace engine
