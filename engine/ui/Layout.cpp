/*
 * Measures UI rectangles and places them through layout groups and size fitters. A rebuild handles
 * one axis at a time: CollectInputs measures from the children up, then ApplyControllers sets
 * sizes and positions from the parent down. Groups store their totals in the first step and read
 * them in the second, so the steps cannot be swapped. Between passes, enabled controllers and
 * marked rectangles are recorded in shared state, from which RebuildAllLayouts picks the root
 * canvases to lay out again.
 */
#include "engine/ui/Layout.h"

#include <algorithm>
#include <cmath>

#include "engine/base/ReusedList.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UISystem.h"

namespace engine {

namespace {
float Axis(const Vector2& v, int axis) { return axis == 0 ? v.x : v.y; }

// One enabled component asking to be ignored is enough. A component that is not a Behaviour has no
// enabled switch and always has its say.
bool Ignored(const GameObject* go) {
    for (const auto& c : go->components()) {
        if (c->IsDestroyed()) continue;
        if (auto* ig = dynamic_cast<ILayoutIgnorer*>(c.get())) {
            auto* b = dynamic_cast<Behaviour*>(c.get());
            if ((b == nullptr || b->enabled()) && ig->ignoreLayout()) return true;
        }
    }
    return false;
}

// Elements that count: enabled behaviours implementing the element interface.
template <class F>
void ForEachElement(const RectTransform* rect, F&& f) {
    // A missing rectangle or object yields no elements, which leaves callers with their default
    // value.
    if (rect == nullptr) return;
    GameObject* go = rect->gameObjectOrNull();
    if (go == nullptr) return;
    for (const auto& c : go->components()) {
        if (c->IsDestroyed()) continue;
        auto* e = dynamic_cast<ILayoutElement*>(c.get());
        if (e == nullptr) continue;
        if (auto* b = dynamic_cast<Behaviour*>(c.get()); b && !b->enabled()) continue;
        f(e);
    }
}

// The highest priority wins, and the larger value wins within one priority. Values 50 and 80 at
// priority 0 give 80; adding a 30 at priority 1 gives 30.
float GetLayoutProperty(const RectTransform* rect, float (ILayoutElement::*getter)() const, float defaultValue) {
    float best = defaultValue;
    int bestPriority = -1000000;
    ForEachElement(rect, [&](ILayoutElement* e) {
        float v = (e->*getter)();
        // A negative value means that the element has no opinion, as with the -1 an image returns
        // for its flexible size. Written this way round, the test also drops NaN.
        if (!(v >= 0.0f)) return;
        int p = e->layoutPriority();
        if (p > bestPriority) {
            bestPriority = p;
            best = v;
        } else if (p == bestPriority && v > best) {
            best = v;
        }
    });
    return best;
}
}  // namespace

// ---- utility ----

float LayoutUtility::GetMinSize(const RectTransform* rect, int axis) {
    return axis == 0 ? GetLayoutProperty(rect, &ILayoutElement::minWidth, 0.0f)
                     : GetLayoutProperty(rect, &ILayoutElement::minHeight, 0.0f);
}

float LayoutUtility::GetPreferredSize(const RectTransform* rect, int axis) {
    float pref = axis == 0 ? GetLayoutProperty(rect, &ILayoutElement::preferredWidth, 0.0f)
                           : GetLayoutProperty(rect, &ILayoutElement::preferredHeight, 0.0f);
    // Keeps preferred from falling below minimum, which the interpolation between the two relies
    // on. Minimum 100 with preferred 60 gives 100.
    return std::max(GetMinSize(rect, axis), pref);
}

float LayoutUtility::GetFlexibleSize(const RectTransform* rect, int axis) {
    return axis == 0 ? GetLayoutProperty(rect, &ILayoutElement::flexibleWidth, 0.0f)
                     : GetLayoutProperty(rect, &ILayoutElement::flexibleHeight, 0.0f);
}

// ---- layout group ----

RectTransform* LayoutGroup::rectTransform() const {
    GameObject* go = gameObjectOrNull();
    return go ? dynamic_cast<RectTransform*>(go->transform()) : nullptr;
}

// Lists the direct children that take part, in hierarchy order: active, with a RectTransform and
// not ignored. The list is built afresh on each call, so measuring and placing agree only while
// the children stay the same in between.
std::vector<RectTransform*> LayoutGroup::rectChildren() const {
    std::vector<RectTransform*> out;
    RectTransform* rt = rectTransform();
    if (rt == nullptr) return out;
    for (Transform* t : rt->children()) {
        auto* child = dynamic_cast<RectTransform*>(t);
        if (child == nullptr || !child->gameObject()->activeInHierarchy()) continue;
        if (Ignored(child->gameObject())) continue;
        out.push_back(child);
    }
    return out;
}

// The alignment value counts a 3 by 3 table row by row. Value 5 gives 5 % 3 = 2, so 1.0 across
// (right), and 5 / 3 = 1, so 0.5 down (middle).
float LayoutGroup::GetAlignmentOnAxis(int axis) const {
    int a = static_cast<int>(mChildAlignment);
    if (axis == 0) return static_cast<float>(a % 3) * 0.5f;
    return static_cast<float>(a / 3) * 0.5f;
}

// Takes the content size without padding and adds the padding itself. At width 300 with 10 left
// and right and content of 200, the surplus is 80; centred, the content starts at 10 + 40 = 50.
// Content that is too large makes the surplus negative and moves the start back.
float LayoutGroup::GetStartOffset(int axis, float requiredSpaceWithoutPadding) const {
    RectTransform* rt = rectTransform();
    float size = rt ? (axis == 0 ? rt->rect().width : rt->rect().height) : 0.0f;
    float required = requiredSpaceWithoutPadding + static_cast<float>(axis == 0 ? mPadding.horizontal() : mPadding.vertical());
    float surplus = size - required;
    float alignment = GetAlignmentOnAxis(axis);
    return static_cast<float>(axis == 0 ? mPadding.left : mPadding.top) + surplus * alignment;
}

void LayoutGroup::SetChildAlongAxis(RectTransform* child, int axis, float pos, float size) const {
    if (child == nullptr) return;
    // Positions on the vertical axis are distances down from the top edge, so larger values lie
    // lower.
    child->SetInsetAndSizeFromParentEdge(axis == 0 ? RectTransform::Edge::Left : RectTransform::Edge::Top, pos, size);
}

void LayoutGroup::SetChildPositionAlongAxis(RectTransform* child, int axis, float pos) const {
    if (child == nullptr) return;
    // Passes the child's present size back in, so that only its position changes.
    float size = axis == 0 ? child->rect().width : child->rect().height;
    child->SetInsetAndSizeFromParentEdge(axis == 0 ? RectTransform::Edge::Left : RectTransform::Edge::Top, pos, size);
}

// SetChildrenAlongAxis reads these totals back, so the axis must be measured before its children
// are placed.
void LayoutGroup::SetLayoutInputForAxis(float min, float preferred, float flexible, int axis) {
    mTotalMin[axis] = min;
    mTotalPreferred[axis] = preferred;
    mTotalFlexible[axis] = flexible;
}

// ---- horizontal / vertical ----

void HorizontalOrVerticalLayoutGroup::GetChildSizes(RectTransform* child, int axis, float& min, float& preferred,
                                                    float& flexible) const {
    // A controlled child is asked for its layout sizes. One that is not controlled keeps its own
    // size delta as both minimum and preferred, and does not stretch.
    if (mControl[axis]) {
        min = LayoutUtility::GetMinSize(child, axis);
        preferred = LayoutUtility::GetPreferredSize(child, axis);
        flexible = LayoutUtility::GetFlexibleSize(child, axis);
    } else {
        min = axis == 0 ? child->sizeDelta().x : child->sizeDelta().y;
        preferred = min;
        flexible = 0.0f;
    }
    // Forced expansion gives each child a weight of at least 1, so children without a flexible
    // size share the free space too.
    if (mForceExpand[axis]) flexible = std::max(flexible, 1.0f);
}

// Adds up sizes along the stacking direction and takes the largest across it. In a horizontal
// group with padding 20 in each direction and spacing 5, widths 50 and 30 give 105, while heights
// 20 and 40 give 60.
void HorizontalOrVerticalLayoutGroup::CalcAlongAxis(int axis, bool isVertical) {
    float combinedPadding = static_cast<float>(axis == 0 ? mPadding.horizontal() : mPadding.vertical());
    float totalMin = combinedPadding, totalPreferred = combinedPadding, totalFlexible = 0.0f;
    // True when this axis runs across the stack: the height of a horizontal group or the width of
    // a vertical one.
    bool alongOtherAxis = isVertical ^ (axis == 1);
    auto children = rectChildren();
    for (RectTransform* child : children) {
        float min, preferred, flexible;
        GetChildSizes(child, axis, min, preferred, flexible);
        float scale = mScale[axis] ? Axis(Vector2(child->localScale().x, child->localScale().y), axis) : 1.0f;
        min *= scale;
        preferred *= scale;
        flexible *= scale;
        if (alongOtherAxis) {
            totalMin = std::max(min + combinedPadding, totalMin);
            totalPreferred = std::max(preferred + combinedPadding, totalPreferred);
            totalFlexible = std::max(flexible, totalFlexible);
        } else {
            totalMin += min + mSpacing;
            totalPreferred += preferred + mSpacing;
            totalFlexible += flexible;
        }
    }
    // The loop adds a gap after every child, so the last one is taken off. An empty group added
    // none and must not go below its padding.
    if (!alongOtherAxis && !children.empty()) {
        totalMin -= mSpacing;
        totalPreferred -= mSpacing;
    }
    totalPreferred = std::max(totalMin, totalPreferred);
    SetLayoutInputForAxis(totalMin, totalPreferred, totalFlexible, axis);
}

void HorizontalOrVerticalLayoutGroup::SetChildrenAlongAxis(int axis, bool isVertical) {
    RectTransform* rt = rectTransform();
    if (rt == nullptr) return;
    float size = axis == 0 ? rt->rect().width : rt->rect().height;
    bool alongOtherAxis = isVertical ^ (axis == 1);
    auto children = rectChildren();
    // Reversal affects placement only. Measuring takes sums and maxima, for which the order does
    // not matter.
    if (mReverse) std::reverse(children.begin(), children.end());
    float padStart = static_cast<float>(axis == 0 ? mPadding.left : mPadding.top);
    float combinedPadding = static_cast<float>(axis == 0 ? mPadding.horizontal() : mPadding.vertical());
    if (alongOtherAxis) {
        float innerSize = size - combinedPadding;
        for (RectTransform* child : children) {
            float min, preferred, flexible;
            GetChildSizes(child, axis, min, preferred, flexible);
            float scale = mScale[axis] ? (axis == 0 ? child->localScale().x : child->localScale().y) : 1.0f;
            // Clamp by hand: the upper bound may lie below the minimum, and the minimum wins.
            float upper = flexible > 0.0f ? size : preferred;
            // With an inner size of 100, a child preferring 60 gets 60, and a flexible one gets
            // 100. A minimum of 120 gives 120 and overflows the group.
            float requiredSpace = std::max(std::min(innerSize, upper), min);
            float startOffset = GetStartOffset(axis, requiredSpace * scale);
            if (mControl[axis]) {
                SetChildAlongAxis(child, axis, startOffset, requiredSpace);
            } else {
                // The child keeps its own size and is aligned inside the space reserved for it.
                float own = axis == 0 ? child->sizeDelta().x : child->sizeDelta().y;
                float offsetInCell = (requiredSpace - own) * GetAlignmentOnAxis(axis);
                SetChildPositionAlongAxis(child, axis, startOffset + offsetInCell);
            }
        }
        return;
    }
    float pos = padStart;
    float totalMin = mTotalMin[axis], totalPreferred = mTotalPreferred[axis];
    float totalFlexible = mTotalFlexible[axis];
    float itemFlexibleMultiplier = 0.0f;
    float surplus = size - totalPreferred;
    if (surplus > 0.0f) {
        // Without flexible children the whole row is shifted by the alignment; otherwise the
        // surplus is shared by weight. A surplus of 100 over a total weight of 2 adds 50 per unit.
        // Padding is subtracted for GetStartOffset because that method adds it again.
        if (totalFlexible == 0.0f)
            pos = GetStartOffset(axis, totalPreferred - combinedPadding);
        else
            itemFlexibleMultiplier = surplus / totalFlexible;
    }
    float minMaxLerp = 0.0f;
    // Places every child equally far between its minimum and preferred size. Totals of 100 and 300
    // in a size of 200 give 0.5. Below the total minimum the factor stays 0 and the children
    // overflow; equal totals are skipped to avoid dividing by zero.
    if (totalMin != totalPreferred) minMaxLerp = Maths::Clamp01((size - totalMin) / (totalPreferred - totalMin));
    for (RectTransform* child : children) {
        float min, preferred, flexible;
        GetChildSizes(child, axis, min, preferred, flexible);
        float scale = mScale[axis] ? (axis == 0 ? child->localScale().x : child->localScale().y) : 1.0f;
        float childSize = Maths::Lerp(min, preferred, minMaxLerp);
        childSize += flexible * itemFlexibleMultiplier;
        if (mControl[axis]) {
            SetChildAlongAxis(child, axis, pos, childSize);
        } else {
            float own = axis == 0 ? child->sizeDelta().x : child->sizeDelta().y;
            float offsetInCell = (childSize - own) * GetAlignmentOnAxis(axis);
            SetChildPositionAlongAxis(child, axis, pos + offsetInCell);
        }
        // The step uses the scaled size, since that is the room the child takes up on screen,
        // although the size set on it is unscaled.
        pos += childSize * scale + mSpacing;
    }
}

// ---- grid ----

namespace {
// Rounds up, so 7 items in lines of 3 need 3 lines. A divisor of zero or less gives 0.
int CeilDiv(int a, int b) { return b <= 0 ? 0 : (a + b - 1) / b; }
}  // namespace

void GridLayoutGroup::CalculateLayoutInputHorizontal() {
    int n = static_cast<int>(rectChildren().size());
    int minColumns = 0, preferredColumns = 0;
    if (mConstraint == Constraint::FixedColumnCount) {
        minColumns = preferredColumns = mConstraintCount;
    } else if (mConstraint == Constraint::FixedRowCount) {
        minColumns = preferredColumns = CeilDiv(n, mConstraintCount);
    } else {
        // A free grid can shrink to one column and prefers a shape close to a square: 10 children
        // give a root of about 3.16 and so 4 columns.
        minColumns = 1;
        preferredColumns = static_cast<int>(std::ceil(std::sqrt(static_cast<float>(n))));
    }
    float pad = static_cast<float>(mPadding.horizontal());
    auto width = [&](int cols) {
        // There is one gap fewer than there are columns. Three columns of 100 with spacing 10 and
        // padding 20 take 20 + 330 - 10 = 340.
        return pad + (mCellSize.x + mSpacing.x) * static_cast<float>(cols) - (cols > 0 ? mSpacing.x : 0.0f);
    };
    SetLayoutInputForAxis(width(minColumns), width(preferredColumns), -1.0f, 0);
}

void GridLayoutGroup::CalculateLayoutInputVertical() {
    int n = static_cast<int>(rectChildren().size());
    int rows = 0;
    if (mConstraint == Constraint::FixedColumnCount) {
        rows = CeilDiv(n, mConstraintCount);
    } else if (mConstraint == Constraint::FixedRowCount) {
        rows = mConstraintCount;
    } else {
        // A free grid's row count follows from its actual width, so the horizontal pass must have
        // set that width already.
        RectTransform* rt = rectTransform();
        float width = rt ? rt->rect().width : 0.0f;
        // The spacing is added once because the last column needs none. Width 340 with padding 20,
        // cells of 100 and spacing 10 gives 330 / 110 = 3. The added 0.001 keeps rounding from
        // losing a column that fits exactly.
        int cellCountX = std::max(1, static_cast<int>(std::floor((width - static_cast<float>(mPadding.horizontal()) + mSpacing.x + 0.001f) /
                                                                 (mCellSize.x + mSpacing.x))));
        rows = CeilDiv(n, cellCountX);
    }
    float h = static_cast<float>(mPadding.vertical()) + (mCellSize.y + mSpacing.y) * static_cast<float>(rows) -
              (rows > 0 ? mSpacing.y : 0.0f);
    SetLayoutInputForAxis(h, h, -1.0f, 1);
}

// The horizontal call only sizes the cells. Positions on both axes wait for the vertical call,
// because the number of rows and columns can depend on the final width and height.
void GridLayoutGroup::SetCellsAlongAxis(int axis) {
    auto children = rectChildren();
    RectTransform* rt = rectTransform();
    if (rt == nullptr) return;
    if (axis == 0) {
        // Sizes first: every cell gets the cell size.
        for (RectTransform* c : children) {
            // Pinning both anchors to the parent's top-left corner makes the size delta equal to
            // the cell size.
            c->SetAnchors(Vector2(0.0f, 1.0f), Vector2(0.0f, 1.0f));
            c->SetSizeDelta(mCellSize);
        }
        return;
    }
    Rect r = rt->rect();
    float width = r.width, height = r.height;
    int n = static_cast<int>(children.size());
    int cellCountX = 1, cellCountY = 1;
    if (mConstraint == Constraint::FixedColumnCount) {
        cellCountX = mConstraintCount;
        cellCountY = std::max(1, CeilDiv(n, cellCountX));
    } else if (mConstraint == Constraint::FixedRowCount) {
        cellCountY = mConstraintCount;
        cellCountX = std::max(1, CeilDiv(n, cellCountY));
    } else {
        float dx = mCellSize.x + mSpacing.x, dy = mCellSize.y + mSpacing.y;
        // A step of zero or less cannot be divided by, so all children then count as fitting on
        // one line.
        cellCountX = dx <= 0.0f ? std::max(1, n)
                                : std::max(1, static_cast<int>(std::floor((width - static_cast<float>(mPadding.horizontal()) + mSpacing.x + 0.001f) / dx)));
        cellCountY = dy <= 0.0f ? std::max(1, n)
                                : std::max(1, static_cast<int>(std::floor((height - static_cast<float>(mPadding.vertical()) + mSpacing.y + 0.001f) / dy)));
    }
    // Splits the corner into a horizontal and a vertical flag: value 3 sets both, so the cells are
    // mirrored on both axes.
    int cornerX = static_cast<int>(mStartCorner) % 2;
    int cornerY = static_cast<int>(mStartCorner) / 2;
    int cellsPerMainAxis, actualCellCountX, actualCellCountY;
    if (mStartAxis == Axis::Horizontal) {
        // Wrapping uses the full line length, while the actual counts shrink to what the children
        // fill. With room for 5 columns and only 3 children, the block is aligned as 3 wide.
        cellsPerMainAxis = cellCountX;
        actualCellCountX = std::clamp(cellCountX, 1, std::max(1, n));
        actualCellCountY = std::clamp(cellCountY, 1, std::max(1, CeilDiv(n, cellsPerMainAxis)));
    } else {
        cellsPerMainAxis = cellCountY;
        actualCellCountY = std::clamp(cellCountY, 1, std::max(1, n));
        actualCellCountX = std::clamp(cellCountX, 1, std::max(1, CeilDiv(n, cellsPerMainAxis)));
    }
    Vector2 required(static_cast<float>(actualCellCountX) * mCellSize.x + static_cast<float>(actualCellCountX - 1) * mSpacing.x,
                     static_cast<float>(actualCellCountY) * mCellSize.y + static_cast<float>(actualCellCountY - 1) * mSpacing.y);
    Vector2 start(GetStartOffset(0, required.x), GetStartOffset(1, required.y));
    for (int i = 0; i < n; ++i) {
        int posX, posY;
        if (mStartAxis == Axis::Horizontal) {
            // With 3 cells per row, child 4 lands in column 1 of row 1, both counted from 0. The
            // other start axis fills columns first by swapping the two results.
            posX = i % cellsPerMainAxis;
            posY = i / cellsPerMainAxis;
        } else {
            posX = i / cellsPerMainAxis;
            posY = i % cellsPerMainAxis;
        }
        // Counts from the far side: in a block 3 wide, column 0 becomes column 2.
        if (cornerX == 1) posX = actualCellCountX - 1 - posX;
        if (cornerY == 1) posY = actualCellCountY - 1 - posY;
        SetChildAlongAxis(children[static_cast<size_t>(i)], 0, start.x + (mCellSize.x + mSpacing.x) * static_cast<float>(posX), mCellSize.x);
        SetChildAlongAxis(children[static_cast<size_t>(i)], 1, start.y + (mCellSize.y + mSpacing.y) * static_cast<float>(posY), mCellSize.y);
    }
}

// ---- fitter ----

void ContentSizeFitter::HandleSelfFittingAlongAxis(int axis) {
    FitMode fit = mFit[axis];
    GameObject* go = gameObjectOrNull();
    auto* rt = go ? dynamic_cast<RectTransform*>(go->transform()) : nullptr;
    if (rt == nullptr || fit == FitMode::Unconstrained) return;
    // The size comes from the layout elements on the fitter's own object, such as a group or an
    // image beside it, so they must have been measured on this axis before.
    float size = fit == FitMode::MinSize ? LayoutUtility::GetMinSize(rt, axis) : LayoutUtility::GetPreferredSize(rt, axis);
    rt->SetSizeWithCurrentAnchors(axis == 0 ? RectTransform::Axis::Horizontal : RectTransform::Axis::Vertical, size);
}

// ---- rebuilder ----

namespace {
void CollectInputs(RectTransform* rt, int axis) {
    GameObject* go = rt->gameObject();
    if (!go->activeInHierarchy()) return;
    // Children go first, since a group's totals are built from what its children report. Inactive
    // branches are left out entirely.
    for (Transform* t : rt->children())
        if (auto* c = dynamic_cast<RectTransform*>(t)) CollectInputs(c, axis);
    ForEachElement(rt, [&](ILayoutElement* e) {
        if (axis == 0)
            e->CalculateLayoutInputHorizontal();
        else
            e->CalculateLayoutInputVertical();
    });
}

void ApplyControllers(RectTransform* rt, int axis) {
    GameObject* go = rt->gameObject();
    if (!go->activeInHierarchy()) return;
    // Self-fitting first (the fitter sizes this rectangle), then groups place the children.
    std::vector<std::shared_ptr<Component>> comps = go->components();
    for (int pass = 0; pass < 2; ++pass) {
        for (auto& c : comps) {
            if (c->IsDestroyed()) continue;
            auto* ctrl = dynamic_cast<ILayoutController*>(c.get());
            if (ctrl == nullptr) continue;
            if (auto* b = dynamic_cast<Behaviour*>(c.get()); b && !b->enabled()) continue;
            bool isFitter = dynamic_cast<ContentSizeFitter*>(c.get()) != nullptr;
            // The first round takes fitters only and the second takes all other controllers.
            if ((pass == 0) != isFitter) continue;
            if (axis == 0)
                ctrl->SetLayoutHorizontal();
            else
                ctrl->SetLayoutVertical();
        }
    }
    // The child list is copied before descending, so a controller that changes the hierarchy
    // cannot disturb this loop. Children come after their parent because their own groups divide
    // up the size it gave them.
    std::vector<RectTransform*> kids;
    for (Transform* t : rt->children())
        if (auto* c = dynamic_cast<RectTransform*>(t)) kids.push_back(c);
    for (RectTransform* c : kids) ApplyControllers(c, axis);
}

}  // namespace

void LayoutRebuilder::ForceRebuildLayoutImmediate(RectTransform* rect) {
    if (rect == nullptr || rect->IsDestroyed()) return;
    GameObject* go = rect->gameObjectOrNull();
    if (go == nullptr || !go->activeInHierarchy()) return;
    // Widths are measured and applied through the whole tree before heights are measured, because
    // a height may depend on the final width, as the row count of a free grid does.
    CollectInputs(rect, 0);
    ApplyControllers(rect, 0);
    CollectInputs(rect, 1);
    ApplyControllers(rect, 1);
}

// Only records the request; the rectangle is laid out when RebuildAllLayouts next runs. One that
// is already marked is not added again.
void LayoutRebuilder::MarkLayoutForRebuild(RectTransform* rect) {
    uidetail::EnsureHooks();
    if (rect != nullptr && !rect->IsDestroyed() && !rect->layoutMarked() && uidetail::LayoutActive())
        uidetail::MarkLayout(rect);
}

// Lets a component report a change through the rectangle of its own object. Objects without a
// RectTransform have nothing to lay out and are skipped.
void NoteLayoutChangeOf(const Component* c) {
    if (!uidetail::LayoutActive() || c == nullptr) return;
    GameObject* go = c->gameObjectOrNull();
    if (auto* rt = go ? dynamic_cast<RectTransform*>(go->transform()) : nullptr) rt->NoteLayoutChange();
}

namespace uidetail {

// Copy of the length of the live controller list. ControllerLive and ResetLayouts must update it
// whenever they change that list.
int gLiveLayoutControllers = 0;

namespace {
struct LayoutState {
    // Rectangles marked since the last pass.
    std::vector<Ref<RectTransform>> marked;
    // Starts out true so that the first pass with a live controller covers every canvas.
    bool all = true;
    uint64_t version = 0;
    bool rebuilding = false;
};
LayoutState& State() {
    static LayoutState state;
    return state;
}
// The live controllers, to find the canvases that have something to lay out.
std::vector<Behaviour*>& LiveControllers() {
    static std::vector<Behaviour*> list;
    return list;
}

// Repeated calls with the same state leave the list as it is. The list holds plain pointers, so a
// controller must be taken off before it is destroyed. A controller coming or going can move
// anything below it, hence the full pass.
void ControllerLive(Behaviour* c, bool live) {
    auto& list = LiveControllers();
    auto it = std::find(list.begin(), list.end(), c);
    if (live && it == list.end()) list.push_back(c);
    if (!live && it != list.end()) list.erase(it);
    gLiveLayoutControllers = static_cast<int>(list.size());
    MarkAllLayouts();
}

void ClearMarks() {
    // The flag on each rectangle and the list must be cleared together: a flag left behind would
    // make MarkLayout refuse that rectangle from then on.
    for (auto& ref : State().marked)
        if (RectTransform* rt = ref.Get()) rt->SetLayoutMarked(false);
    State().marked.clear();
}
}  // namespace

void MarkLayout(RectTransform* rect) {
    LayoutState& st = State();
    // Marks made during a pass are dropped, or the sizes the pass itself sets would ask for
    // another one. The flag also spares a search of the list for duplicates.
    if (st.rebuilding || rect->layoutMarked()) return;
    rect->SetLayoutMarked(true);
    st.marked.emplace_back(rect);
}

void MarkAllLayouts() { State().all = true; }

// Lays out the root canvases with a live controller whose layout may have changed: every one after the
// structure changed, else those holding a marked rectangle. A layout left alone is the one the last
// pass made, as nothing it reads has changed since.
void RebuildAllLayouts() {
    LayoutState& st = State();
    // With nothing to lay out, pending marks are thrown away and the structure counts as handled.
    // Enabling a controller later requests a full pass anyway.
    if (LiveControllers().empty()) {
        ClearMarks();
        st.all = false;
        st.version = StructureVersion();
        return;
    }
    const bool all = st.all || st.version != StructureVersion();
    if (!all && st.marked.empty()) return;
    static ReusedList<Ref<Canvas>> scratch;
    // The canvases are gathered before any layout runs, so changes to the canvas list during the
    // pass do not upset the loop. Held as Refs, those destroyed meanwhile are skipped.
    auto roots = scratch.Borrow();
    for (const auto& ref : Canvases()) {
        Canvas* c = ref.Get();
        // Canvases nested in another are left out here, since the walk down from their root
        // reaches them.
        if (c == nullptr || !c->isLive() || !c->isRootCanvas()) continue;
        RectTransform* rt = c->rectTransform();
        if (rt == nullptr) continue;
        bool holds = false;
        if (all) {
            for (Behaviour* ctrl : LiveControllers())
                if (ctrl->transform()->IsChildOf(rt)) holds = true;
        } else {
            for (const auto& m : st.marked)
                if (RectTransform* r = m.Get(); r != nullptr && r->IsChildOf(rt)) holds = true;
        }
        if (holds) roots->emplace_back(c);
    }
    // Must come after the marks have been used to choose the canvases, and before the pass starts
    // to refuse new ones.
    ClearMarks();
    // The pass's own changes need no pass of their own.
    st.rebuilding = true;
    for (const auto& ref : *roots)
        if (Canvas* c = ref.Get()) LayoutRebuilder::ForceRebuildLayoutImmediate(c->rectTransform());
    st.rebuilding = false;
    st.all = false;
    // Read after the pass, so structure changes made by the layout itself do not set off another
    // full pass.
    st.version = StructureVersion();
}

// Returns to the starting state and forgets all controllers; one is laid out again only after its
// enable step has registered it anew.
void ResetLayouts() {
    ClearMarks();
    LiveControllers().clear();
    gLiveLayoutControllers = 0;
    State().all = true;
    State().rebuilding = false;
}

}  // namespace uidetail

void LayoutGroup::InternalEnable() {
    uidetail::EnsureHooks();
    uidetail::ControllerLive(this, true);
}
// Takes the plain pointer off the live list, so later passes no longer reach this group.
void LayoutGroup::InternalDisable(bool) { uidetail::ControllerLive(this, false); }
// Fitters register just as groups do, so a canvas that holds only fitters is still found and laid
// out.
void ContentSizeFitter::InternalEnable() {
    uidetail::EnsureHooks();
    uidetail::ControllerLive(this, true);
}
void ContentSizeFitter::InternalDisable(bool) { uidetail::ControllerLive(this, false); }

}  // namespace engine
