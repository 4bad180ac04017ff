/*
 * Computes rounded vectors and flat grids of tile centres; each grid point keeps the root's
 * height.
 */
#include "utilities/Common/DebugDrawHandles.h"

#include "utilities/Common/MathHelper.h"

namespace Utilities::Common {

engine::Vector3 DebugDrawHandles::RoundVector(const engine::Vector3& vector, int pDecimal) {
    return {MathHelper::Round(vector.x, pDecimal), MathHelper::Round(vector.y, pDecimal),
            MathHelper::Round(vector.z, pDecimal)};
}

std::vector<engine::Vector3> DebugDrawHandles::BuildGridNodes(const engine::Vector3& rootPos, int width, int length,
                                                              float tileSize, bool pRootIsCenter) {
    std::vector<engine::Vector3> out;
    // Leaving early also keeps a negative size from becoming a huge unsigned count in the reserve
    // below.
    if (width <= 0 || length <= 0) return out;
    out.reserve(static_cast<size_t>(width) * static_cast<size_t>(length));
    // Half the grid's extent is taken off to centre it: width 2 and tile size 1 give x offsets of
    // -0.5 and 0.5 from the root, or 0.5 and 1.5 uncentred.
    const float offX = pRootIsCenter ? static_cast<float>(width) * tileSize / 2.0f : 0.0f;
    const float offZ = pRootIsCenter ? static_cast<float>(length) * tileSize / 2.0f : 0.0f;
    for (int i = 0; i < width; ++i)
        for (int j = 0; j < length; ++j)
            out.emplace_back(rootPos.x + tileSize / 2.0f + static_cast<float>(i) * tileSize - offX, rootPos.y,
                             rootPos.z + tileSize / 2.0f + static_cast<float>(j) * tileSize - offZ);
    return out;
}

}  // namespace Utilities::Common
