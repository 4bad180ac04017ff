/*
 * Declares two table layouts that share their grouping and position arithmetic but keep separate
 * settings and child lists. In both, Init rebuilds childrenGroup and the extent from the current
 * children, and Align and AlignByTweener run it first, so a caller need not.
 */
#pragma once
// Lay the active children out in a table of rows (horizontal layout) or columns (vertical layout):
// `TableAlignmentUI` writes anchored positions, `TableAlignment` local positions.
#include <functional>
#include <map>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/Transform.h"
#include "engine/ui/RectTransform.h"
#include "utilities/Components/Alignment/MyAlignment.h"

namespace Utilities::Components {

class TableAlignmentUI : public MyAlignment {
public:
    enum class TableLayoutType { Horizontal = 0, Vertical = 1 };
    // The numbers must match the constants in the source file, because the value is passed on as
    // an int. Left, Right and Center apply to rows; Top, Bottom and Center apply to columns.
    enum class Alignment { Top = 0, Bottom = 1, Left = 2, Right = 3, Center = 4 };

    TableAlignmentUI() = default;
    TableAlignmentUI(const TableAlignmentUI&) = default;

    TableLayoutType tableLayoutType = TableLayoutType::Horizontal;
    Alignment alignmentType = Alignment::Top;
    // Children per column in a vertical layout; maxColumn is the same for the rows of a horizontal
    // one. The limit in use is raised to 1 by Init if it is lower.
    int maxRow = 0;
    int maxColumn = 0;
    float columnDistance = 0.0f;
    float rowDistance = 0.0f;
    // Derived by Init from the distances and the grouping, so values set from outside are
    // overwritten.
    float mWidth = 0.0f;
    float mHeight = 0.0f;
    // Affects horizontal layouts: when true and rowDistance is positive, group 0 is the topmost
    // row.
    bool reverseY = true;
    float tweenTime = 0.25f;
    int mFirstGroupIndex = 0;
    int mLastGroupIndex = 0;
    // Groups by index, kept in order 0, 1, 2, ...
    std::map<int, std::vector<engine::Ref<engine::RectTransform>>> childrenGroup;

    void Init();
    void Align() override;
    void AlignByTweener(std::function<void()> onFinish) override;

private:
    engine::Routine IEAlignByTweener(std::function<void()> onFinish);
    engine::Coroutine mCoroutine;
};

// Unlike the UI table, it moves over a fixed 0.25 seconds and has no row reversal.
class TableAlignment : public MyAlignment {
public:
    enum class TableLayoutType { Horizontal = 0, Vertical = 1 };
    enum class Alignment { Top = 0, Bottom = 1, Left = 2, Right = 3, Center = 4 };

    TableAlignment() = default;
    TableAlignment(const TableAlignment&) = default;

    TableLayoutType tableLayoutType = TableLayoutType::Horizontal;
    Alignment alignmentType = Alignment::Top;
    int maxRow = 0;
    int maxColumn = 0;
    float columnDistance = 0.0f;
    float rowDistance = 0.0f;
    float width = 0.0f;
    float height = 0.0f;
    std::map<int, std::vector<engine::Ref<engine::Transform>>> childrenGroup;

    void Init();
    void Align() override;
    void AlignByTweener(std::function<void()> onFinish) override;

private:
    engine::Routine IEAlignByTweener(std::function<void()> onFinish);
};

}  // namespace Utilities::Components
