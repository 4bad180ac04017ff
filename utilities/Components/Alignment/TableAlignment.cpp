/*
 * Splits the children into groups, rows in a horizontal layout and columns in a vertical one, and
 * computes a position from the group index and the place within the group. Each Init calls Group,
 * stores the groups as refs in childrenGroup and derives the table's extent. Align and
 * IEAlignByTweener then pack the settings into a TableParams and ask Target for positions, either
 * through ApplyAll or as end points for one MoveRoutine per group. Init must come first, because
 * it sets the extent and may correct the limits that TableParams copies.
 */
#include "utilities/Components/Alignment/TableAlignment.h"

#include <optional>

using engine::Transform;
using engine::Vector2;

namespace Utilities::Components {

namespace {

// Alignment values shared by both tables: Top 0, Bottom 1, Left 2, Right 3, Center 4.
constexpr int kTop = 0, kBottom = 1, kLeft = 2, kRight = 3, kCenter = 4;

// Written without a + b - 1, which would overflow for a limit near the int maximum.
int CeilDiv(int a, int b) { return b > 0 ? a / b + (a % b != 0 ? 1 : 0) : 0; }

// Result of one grouping pass. The groups hold plain pointers, which Init turns into refs straight
// away; rows and columns are kept for working out the extent.
struct Grid {
    int rows = 0;
    int columns = 0;
    std::vector<std::vector<Transform*>> groups;
};

// Rows of up to maxColumn (horizontal) or columns of up to maxRow (vertical). A limit of 0 or less
// becomes 1 and is stored.
Grid Group(const std::vector<Transform*>& kids, bool horizontal, int& maxRow, int& maxColumn) {
    Grid g;
    const int n = static_cast<int>(kids.size());
    int size = 0;
    if (horizontal) {
        // A size of 0 would keep the grouping loop below from advancing.
        if (maxColumn <= 0) maxColumn = 1;
        // Seven children with maxColumn 3 give 3 rows, in groups of 3, 3 and 1. With no children
        // rows is 0, and CeilDiv then returns 0 for the zero divisor in the next line instead of
        // dividing.
        g.rows = CeilDiv(n, maxColumn);
        g.columns = CeilDiv(n, g.rows);
        size = maxColumn;
    } else {
        if (maxRow <= 0) maxRow = 1;
        g.columns = CeilDiv(n, maxRow);
        g.rows = CeilDiv(n, g.columns);
        size = maxRow;
    }
    for (int i = 0; i < n; i += size) {
        g.groups.emplace_back();
        for (int j = i; j < n && j < i + size; ++j) g.groups.back().push_back(kids[static_cast<size_t>(j)]);
    }
    return g;
}

// Settings of one layout run, in a form that lets both table classes share Target and ApplyAll. It
// is filled by position, so the order of the fields must match the initialisers in Align and
// IEAlignByTweener.
struct TableParams {
    bool horizontal;
    int alignment;
    float rowDistance, columnDistance, width, height;
    bool reverseY;
    // The UI table shifts the last of several groups by the full rows' centring instead of its own.
    bool lastGroupRule;
    int firstGroup, lastGroup;
    int maxRow, maxColumn;
};

// The target of child j (of k) in group g, or none when this alignment does not move it.
std::optional<Vector2> Target(const TableParams& p, int g, int j, int k) {
    // A single group is both first and last, and is excluded here so that it is centred on its own
    // count.
    const bool lastOfSeveral = p.lastGroupRule && g == p.lastGroup && g != p.firstGroup;
    if (p.horizontal) {
        // Rows can be placed Left, Right or Center. For Top and Bottom the caller gets no target,
        // and the child stays where it is.
        if (p.alignment == kTop || p.alignment == kBottom) return std::nullopt;
        // The rows are centred around y 0. Three rows 10 apart have height 20, giving y -10, 0, 10
        // for groups 0 to 2, or 10, 0, -10 with reverseY.
        float y = p.reverseY ? p.height - p.rowDistance * static_cast<float>(g) : p.rowDistance * static_cast<float>(g);
        y -= p.height / 2.0f;
        float x = 0.0f;
        if (p.alignment == kRight) {
            // The last child of the row sits at x 0 and the earlier ones extend to the left when
            // columnDistance is positive.
            x = -p.columnDistance * static_cast<float>(k - 1 - j);
        } else {
            x = p.columnDistance * static_cast<float>(j);
            if (p.alignment == kCenter) {
                // Shifting by the full row's half width lines a short last row up with the first
                // columns. With maxColumn 3, distance 10 and one child left, x is -10, where the
                // row's own centring would give 0.
                if (lastOfSeveral)
                    x -= p.columnDistance * static_cast<float>(p.maxColumn - 1) / 2.0f;
                else
                    x -= p.columnDistance * static_cast<float>(k - 1) / 2.0f;
            }
        }
        return Vector2(x, y);
    }
    if (p.alignment == kLeft || p.alignment == kRight) return std::nullopt;
    // Columns run from group 0 onward, centred around x 0. Neither reverseY nor height plays a
    // part in this branch.
    const float x = p.columnDistance * static_cast<float>(g) - p.width / 2.0f;
    float y = 0.0f;
    if (p.alignment == kTop) {
        // The last child lands at y 0: three children 10 apart get -20, -10, 0, while Bottom gives
        // 0, 10, 20.
        y = -p.rowDistance * static_cast<float>(k - 1 - j);
    } else {
        y = p.rowDistance * static_cast<float>(j);
        if (p.alignment == kCenter) {
            if (lastOfSeveral)
                y -= p.rowDistance * static_cast<float>(p.maxRow - 1) / 2.0f;
            else
                y -= p.rowDistance * static_cast<float>(k - 1) / 2.0f;
        }
    }
    return Vector2(x, y);
}

// A template because the two tables store refs of different types. The count k includes empty
// refs, so a missing child leaves its cell open and its neighbours do not close up.
template <class Map>
void ApplyAll(const Map& groups, const TableParams& p, bool anchored) {
    for (const auto& [g, list] : groups) {
        const int k = static_cast<int>(list.size());
        for (int j = 0; j < k; ++j) {
            Transform* t = list[static_cast<size_t>(j)].Get();
            if (t == nullptr) continue;
            if (auto to = Target(p, g, j, k)) {
                if (anchored) {
                    if (auto* rt = dynamic_cast<engine::RectTransform*>(t)) rt->SetAnchoredPosition(*to);
                } else {
                    t->SetLocalPosition(engine::Vector3(to->x, to->y, 0.0f));
                }
            }
        }
    }
}

}  // namespace

// ---- TableAlignmentUI ----

void TableAlignmentUI::Init() {
    // Children that are no RectTransform are dropped before grouping. They therefore take no cell,
    // and the static_cast further down is valid for what remains.
    std::vector<Transform*> kids;
    for (Transform* c : ActiveChildren())
        if (dynamic_cast<engine::RectTransform*>(c) != nullptr) kids.push_back(c);
    childrenGroup.clear();
    const Grid grid = Group(kids, tableLayoutType == TableLayoutType::Horizontal, maxRow, maxColumn);
    for (size_t g = 0; g < grid.groups.size(); ++g) {
        auto& list = childrenGroup[static_cast<int>(g)];
        for (Transform* t : grid.groups[g]) list.emplace_back(static_cast<engine::RectTransform*>(t));
    }
    mFirstGroupIndex = 0;
    // With fewer than two groups the old value stays. That has no effect on Target, since the one
    // possible group is 0, which equals mFirstGroupIndex.
    if (grid.groups.size() >= 2) mLastGroupIndex = static_cast<int>(grid.groups.size()) - 1;
    // The extent spans the gaps between cells, hence one less than the count. With no children it
    // is minus one distance, but then there is no group to place.
    mWidth = columnDistance * static_cast<float>(grid.columns - 1);
    mHeight = rowDistance * static_cast<float>(grid.rows - 1);
}

void TableAlignmentUI::Align() {
    Init();
    const TableParams p{tableLayoutType == TableLayoutType::Horizontal, static_cast<int>(alignmentType), rowDistance,
                        columnDistance, mWidth, mHeight, reverseY, true, mFirstGroupIndex, mLastGroupIndex, maxRow,
                        maxColumn};
    ApplyAll(childrenGroup, p, true);
}

void TableAlignmentUI::AlignByTweener(std::function<void()> onFinish) {
    // The stored handle is the waiting routine, so stopping it also drops the earlier call's
    // onFinish if that has not run yet.
    if (mCoroutine) StopCoroutine(mCoroutine);
    mCoroutine = StartCoroutine(IEAlignByTweener(std::move(onFinish)));
}

engine::Routine TableAlignmentUI::IEAlignByTweener(std::function<void()> onFinish) {
    Init();
    const TableParams p{tableLayoutType == TableLayoutType::Horizontal, static_cast<int>(alignmentType), rowDistance,
                        columnDistance, mWidth, mHeight, reverseY, true, mFirstGroupIndex, mLastGroupIndex, maxRow,
                        maxColumn};
    for (const auto& [g, list] : childrenGroup) {
        std::vector<engine::Ref<Transform>> items;
        std::vector<Vector2> from, to;
        // k is the full list size even though empty refs are skipped below, so j gives the same
        // cell as in Align.
        const int k = static_cast<int>(list.size());
        for (int j = 0; j < k; ++j) {
            engine::RectTransform* rt = list[static_cast<size_t>(j)].Get();
            if (rt == nullptr) continue;
            items.emplace_back(rt);
            from.push_back(rt->anchoredPosition());
            // Without a target the child's current position is used, so the move holds it in
            // place.
            to.push_back(Target(p, g, j, k).value_or(rt->anchoredPosition()));
        }
        // The groups' moves start together with the same duration, which is why one wait after the
        // loop covers them.
        StartCoroutine(MoveRoutine(items, from, to, tweenTime, PositionKind::Anchored));
    }
    co_await engine::WaitForSeconds(tweenTime);
    if (onFinish) onFinish();
}

// ---- TableAlignment ----

void TableAlignment::Init() {
    const std::vector<Transform*> kids = ActiveChildren();
    childrenGroup.clear();
    const Grid grid = Group(kids, tableLayoutType == TableLayoutType::Horizontal, maxRow, maxColumn);
    for (size_t g = 0; g < grid.groups.size(); ++g) {
        auto& list = childrenGroup[static_cast<int>(g)];
        for (Transform* t : grid.groups[g]) list.emplace_back(t);
    }
    width = columnDistance * static_cast<float>(grid.columns - 1);
    height = rowDistance * static_cast<float>(grid.rows - 1);
}

void TableAlignment::Align() {
    Init();
    // The fixed values switch off reverseY and the last group rule: rows go from low to high y,
    // and a short last row is centred on its own children.
    const TableParams p{tableLayoutType == TableLayoutType::Horizontal, static_cast<int>(alignmentType), rowDistance,
                        columnDistance, width, height, false, false, 0, 0, maxRow, maxColumn};
    ApplyAll(childrenGroup, p, false);
}

void TableAlignment::AlignByTweener(std::function<void()> onFinish) {
    StartCoroutine(IEAlignByTweener(std::move(onFinish)));
}

engine::Routine TableAlignment::IEAlignByTweener(std::function<void()> onFinish) {
    Init();
    const TableParams p{tableLayoutType == TableLayoutType::Horizontal, static_cast<int>(alignmentType), rowDistance,
                        columnDistance, width, height, false, false, 0, 0, maxRow, maxColumn};
    for (const auto& [g, list] : childrenGroup) {
        std::vector<Vector2> from, to;
        const int k = static_cast<int>(list.size());
        for (int j = 0; j < k; ++j) {
            Transform* t = list[static_cast<size_t>(j)].Get();
            // The whole list goes to MoveRoutine, so an empty ref needs a placeholder in from and
            // to. Skipping it would shift later children onto their neighbours' targets.
            const Vector2 cur = t ? ReadPosition(t, PositionKind::Local) : Vector2();
            from.push_back(cur);
            to.push_back(Target(p, g, j, k).value_or(cur));
        }
        StartCoroutine(MoveRoutine(list, from, to, 0.25f, PositionKind::Local));
    }
    co_await engine::WaitForSeconds(0.25f);
    if (onFinish) onFinish();
}

}  // namespace Utilities::Components
