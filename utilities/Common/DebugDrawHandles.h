#pragma once
// Scene-view drawing helpers. Drawing exists only in an editor, so here they return what they were
// given; the grid-point builder and the vector rounder work everywhere.
#include <optional>
#include <string>
#include <vector>

#include "engine/core/ScriptBehaviour.h"
#include "engine/core/Transform.h"
#include "engine/math/Bounds.h"
#include "engine/math/Color.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector3.h"
#include "utilities/Common/CustomProgressBar.h"

namespace Utilities::Common {

class DebugDrawHandles {
public:
    static engine::Rect DrawHandlesRectangleXY(engine::Transform*, const engine::Rect& rect, const engine::Color&) {
        return rect;
    }
    static engine::Bounds DrawHandlesRectangleXY(engine::Transform*, const engine::Bounds& bounds,
                                                 const engine::Color&) {
        return bounds;
    }
    static void DrawHandlesRectangleXZ(engine::Vector3&, engine::Vector3&, const engine::Color&) {}
    static engine::Vector3 DrawHandlesCube(engine::Transform*, const engine::Vector3& size, const engine::Color&) {
        return size;
    }
    static void DrawText(const std::string&, const engine::Vector3&, std::optional<engine::Color> = std::nullopt) {}
    static void DrawGirdLines(const engine::Vector3&, int, int, float, bool = false) {}
    static void DrawGridNodes(const engine::Vector3&, int, int, float, float, int) {}
    static engine::Vector3 MouseWolrdPosition(int) { return engine::Vector3::Zero(); }

    // Each component rounded half to even at `pDecimal` places.
    static engine::Vector3 RoundVector(const engine::Vector3& vector, int pDecimal);
    // Tile centres, x outer and z inner; centred on the root with `pRootIsCenter`.
    static std::vector<engine::Vector3> BuildGridNodes(const engine::Vector3& rootPos, int width, int length,
                                                       float tileSize, bool pRootIsCenter = false);
};

// Editor-only sample; it has no behaviour at run time.
class DebugDrawHandlesExample : public engine::ScriptBehaviour {
public:
    DebugDrawHandlesExample() = default;
    DebugDrawHandlesExample(const DebugDrawHandlesExample&) = default;

    engine::Rect rect;
    engine::Bounds bounds;
    CustomProgressBar bar;
};

// Marks a method for a button in the editor's inspector; nothing reads it at run time.
class InspectorButtonAttribute {};

}  // namespace Utilities::Common
