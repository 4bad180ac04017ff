/*
 * Clamps the grid's cell size to limits taken from the object's sizeDelta, on enable or on a
 * direct Validate call, and does nothing without a GridLayoutGroup and a RectTransform.
 */
#include "utilities/Components/UIGridScaler.h"

#include <algorithm>

#include "engine/ui/RectTransform.h"

namespace Utilities::Components {

void UIGridScaler::Validate() {
    if (!mGridLayoutGroup) mGridLayoutGroup = GetComponent<engine::GridLayoutGroup>();
    engine::GridLayoutGroup* grid = mGridLayoutGroup.Get();
    auto* rt = dynamic_cast<engine::RectTransform*>(transform());
    if (grid == nullptr || rt == nullptr) return;
    engine::Vector2 cell = grid->cellSize();
    const engine::Vector2 own = rt->sizeDelta();
    // The limits are percentages: with a width of 400, minimum 10 and maximum 20, a cell of 100
    // becomes 80 and one of 30 becomes 40.
    if (autoScaleWidth) {
        // Capped at the maximum first, then raised to the minimum.
        cell.x = std::max(std::min(cell.x, own.x * cellMaxWidth / 100.0f), own.x * cellMinWidth / 100.0f);
        grid->SetCellSize(cell);
    }
    if (autoScaleHeight) {
        cell.y = std::max(std::min(cell.y, own.y * cellMaxHeight / 100.0f), own.y * cellMinHeight / 100.0f);
        grid->SetCellSize(cell);
    }
}

}  // namespace Utilities::Components
