#pragma once
// Automatic layout: elements report minimum, preferred and flexible sizes; layout groups place their
// children; content-size fitters size their own rectangle. The layout pass runs at the end of each frame
// over the canvases whose layout may have changed (and on demand through LayoutRebuilder), widths
// first, then heights.
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Vector2.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/LayoutTypes.h"

namespace engine {

// Tells the layout pass that a layout component's settings changed (see RectTransform::NoteLayoutChange).
void NoteLayoutChangeOf(const Component* c);

// Overrides the sizes other elements on the same object report (values below 0 are "not set").
class LayoutElement : public Behaviour, public ILayoutElement, public ILayoutIgnorer {
public:
    LayoutElement() = default;
    LayoutElement(const LayoutElement&) = default;

    bool ignoreLayout() const override { return mIgnoreLayout; }
    void SetIgnoreLayout(bool v) { mIgnoreLayout = v; NoteLayoutChangeOf(this); }
    float minWidth() const override { return mMinWidth; }
    void SetMinWidth(float v) { mMinWidth = v; NoteLayoutChangeOf(this); }
    float minHeight() const override { return mMinHeight; }
    void SetMinHeight(float v) { mMinHeight = v; NoteLayoutChangeOf(this); }
    float preferredWidth() const override { return mPreferredWidth; }
    void SetPreferredWidth(float v) { mPreferredWidth = v; NoteLayoutChangeOf(this); }
    float preferredHeight() const override { return mPreferredHeight; }
    void SetPreferredHeight(float v) { mPreferredHeight = v; NoteLayoutChangeOf(this); }
    float flexibleWidth() const override { return mFlexibleWidth; }
    void SetFlexibleWidth(float v) { mFlexibleWidth = v; NoteLayoutChangeOf(this); }
    float flexibleHeight() const override { return mFlexibleHeight; }
    void SetFlexibleHeight(float v) { mFlexibleHeight = v; NoteLayoutChangeOf(this); }
    int layoutPriority() const override { return mLayoutPriority; }
    void SetLayoutPriority(int v) { mLayoutPriority = v; NoteLayoutChangeOf(this); }

private:
    bool mIgnoreLayout = false;
    float mMinWidth = -1.0f, mMinHeight = -1.0f;
    float mPreferredWidth = -1.0f, mPreferredHeight = -1.0f;
    float mFlexibleWidth = -1.0f, mFlexibleHeight = -1.0f;
    int mLayoutPriority = 1;
};

// Base of the layout groups: padding, child alignment, and the sizes it reports as an element.
class LayoutGroup : public Behaviour, public ILayoutElement, public ILayoutController {
public:
    LayoutGroup() = default;
    LayoutGroup(const LayoutGroup&) = default;

    RectOffset padding() const { return mPadding; }
    void SetPadding(const RectOffset& p) { mPadding = p; NoteLayoutChangeOf(this); }
    TextAnchor childAlignment() const { return mChildAlignment; }
    void SetChildAlignment(TextAnchor a) { mChildAlignment = a; NoteLayoutChangeOf(this); }

    float minWidth() const override { return mTotalMin[0]; }
    float preferredWidth() const override { return mTotalPreferred[0]; }
    float flexibleWidth() const override { return mTotalFlexible[0]; }
    float minHeight() const override { return mTotalMin[1]; }
    float preferredHeight() const override { return mTotalPreferred[1]; }
    float flexibleHeight() const override { return mTotalFlexible[1]; }

    RectTransform* rectTransform() const;
    // The active children taking part in the layout, in sibling order.
    std::vector<RectTransform*> rectChildren() const;

protected:
    void InternalEnable() override;
    void InternalDisable(bool ownerDeactivated) override;

    // Fraction of the free space put before the children on an axis (0 start, 0.5 centre, 1 end).
    float GetAlignmentOnAxis(int axis) const;
    float GetStartOffset(int axis, float requiredSpaceWithoutPadding) const;
    void SetChildAlongAxis(RectTransform* child, int axis, float pos, float size) const;
    void SetChildPositionAlongAxis(RectTransform* child, int axis, float pos) const;
    void SetLayoutInputForAxis(float min, float preferred, float flexible, int axis);

    RectOffset mPadding;
    TextAnchor mChildAlignment = TextAnchor::UpperLeft;
    Vector2 mTotalMin;
    Vector2 mTotalPreferred;
    Vector2 mTotalFlexible;
};

class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
public:
    HorizontalOrVerticalLayoutGroup() = default;
    HorizontalOrVerticalLayoutGroup(const HorizontalOrVerticalLayoutGroup&) = default;

    float spacing() const { return mSpacing; }
    void SetSpacing(float v) { mSpacing = v; NoteLayoutChangeOf(this); }
    bool childForceExpandWidth() const { return mForceExpand[0]; }
    void SetChildForceExpandWidth(bool v) { mForceExpand[0] = v; NoteLayoutChangeOf(this); }
    bool childForceExpandHeight() const { return mForceExpand[1]; }
    void SetChildForceExpandHeight(bool v) { mForceExpand[1] = v; NoteLayoutChangeOf(this); }
    bool childControlWidth() const { return mControl[0]; }
    void SetChildControlWidth(bool v) { mControl[0] = v; NoteLayoutChangeOf(this); }
    bool childControlHeight() const { return mControl[1]; }
    void SetChildControlHeight(bool v) { mControl[1] = v; NoteLayoutChangeOf(this); }
    bool childScaleWidth() const { return mScale[0]; }
    void SetChildScaleWidth(bool v) { mScale[0] = v; NoteLayoutChangeOf(this); }
    bool childScaleHeight() const { return mScale[1]; }
    void SetChildScaleHeight(bool v) { mScale[1] = v; NoteLayoutChangeOf(this); }
    bool reverseArrangement() const { return mReverse; }
    void SetReverseArrangement(bool v) { mReverse = v; NoteLayoutChangeOf(this); }

protected:
    void CalcAlongAxis(int axis, bool isVertical);
    void SetChildrenAlongAxis(int axis, bool isVertical);

private:
    void GetChildSizes(RectTransform* child, int axis, float& min, float& preferred, float& flexible) const;

    float mSpacing = 0.0f;
    bool mForceExpand[2] = {true, true};
    bool mControl[2] = {true, true};
    bool mScale[2] = {false, false};
    bool mReverse = false;
};

class HorizontalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
public:
    HorizontalLayoutGroup() = default;
    HorizontalLayoutGroup(const HorizontalLayoutGroup&) = default;
    void CalculateLayoutInputHorizontal() override { CalcAlongAxis(0, false); }
    void CalculateLayoutInputVertical() override { CalcAlongAxis(1, false); }
    void SetLayoutHorizontal() override { SetChildrenAlongAxis(0, false); }
    void SetLayoutVertical() override { SetChildrenAlongAxis(1, false); }
};

class VerticalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
public:
    VerticalLayoutGroup() = default;
    VerticalLayoutGroup(const VerticalLayoutGroup&) = default;
    void CalculateLayoutInputHorizontal() override { CalcAlongAxis(0, true); }
    void CalculateLayoutInputVertical() override { CalcAlongAxis(1, true); }
    void SetLayoutHorizontal() override { SetChildrenAlongAxis(0, true); }
    void SetLayoutVertical() override { SetChildrenAlongAxis(1, true); }
};

class GridLayoutGroup : public LayoutGroup {
public:
    enum class Corner { UpperLeft = 0, UpperRight = 1, LowerLeft = 2, LowerRight = 3 };
    enum class Axis { Horizontal = 0, Vertical = 1 };
    enum class Constraint { Flexible = 0, FixedColumnCount = 1, FixedRowCount = 2 };

    GridLayoutGroup() = default;
    GridLayoutGroup(const GridLayoutGroup&) = default;

    Corner startCorner() const { return mStartCorner; }
    void SetStartCorner(Corner c) { mStartCorner = c; NoteLayoutChangeOf(this); }
    Axis startAxis() const { return mStartAxis; }
    void SetStartAxis(Axis a) { mStartAxis = a; NoteLayoutChangeOf(this); }
    Vector2 cellSize() const { return mCellSize; }
    void SetCellSize(const Vector2& v) { mCellSize = v; NoteLayoutChangeOf(this); }
    Vector2 spacing() const { return mSpacing; }
    void SetSpacing(const Vector2& v) { mSpacing = v; NoteLayoutChangeOf(this); }
    Constraint constraint() const { return mConstraint; }
    void SetConstraint(Constraint c) { mConstraint = c; NoteLayoutChangeOf(this); }
    int constraintCount() const { return mConstraintCount; }
    // At least 1.
    void SetConstraintCount(int n) { mConstraintCount = n < 1 ? 1 : n; NoteLayoutChangeOf(this); }

    void CalculateLayoutInputHorizontal() override;
    void CalculateLayoutInputVertical() override;
    void SetLayoutHorizontal() override { SetCellsAlongAxis(0); }
    void SetLayoutVertical() override { SetCellsAlongAxis(1); }

private:
    void SetCellsAlongAxis(int axis);

    Corner mStartCorner = Corner::UpperLeft;
    Axis mStartAxis = Axis::Horizontal;
    Vector2 mCellSize{100.0f, 100.0f};
    Vector2 mSpacing;
    Constraint mConstraint = Constraint::Flexible;
    int mConstraintCount = 2;
};

// Sizes its own rectangle to the minimum or preferred size of the layout elements on its object.
class ContentSizeFitter : public Behaviour, public ILayoutController {
public:
    enum class FitMode { Unconstrained = 0, MinSize = 1, PreferredSize = 2 };
    ContentSizeFitter() = default;
    ContentSizeFitter(const ContentSizeFitter&) = default;

    FitMode horizontalFit() const { return mFit[0]; }
    void SetHorizontalFit(FitMode m) { mFit[0] = m; NoteLayoutChangeOf(this); }
    FitMode verticalFit() const { return mFit[1]; }
    void SetVerticalFit(FitMode m) { mFit[1] = m; NoteLayoutChangeOf(this); }

    void SetLayoutHorizontal() override { HandleSelfFittingAlongAxis(0); }
    void SetLayoutVertical() override { HandleSelfFittingAlongAxis(1); }

protected:
    void InternalEnable() override;
    void InternalDisable(bool ownerDeactivated) override;

private:
    void HandleSelfFittingAlongAxis(int axis);
    FitMode mFit[2] = {FitMode::Unconstrained, FitMode::Unconstrained};
};

class LayoutUtility {
public:
    // The largest value of the highest-priority elements on the rectangle's object that give one
    // (min defaults to 0, preferred to at least min, flexible to 0).
    static float GetMinSize(const RectTransform* rect, int axis);
    static float GetPreferredSize(const RectTransform* rect, int axis);
    static float GetFlexibleSize(const RectTransform* rect, int axis);
    static float GetMinWidth(const RectTransform* rect) { return GetMinSize(rect, 0); }
    static float GetPreferredWidth(const RectTransform* rect) { return GetPreferredSize(rect, 0); }
    static float GetFlexibleWidth(const RectTransform* rect) { return GetFlexibleSize(rect, 0); }
    static float GetMinHeight(const RectTransform* rect) { return GetMinSize(rect, 1); }
    static float GetPreferredHeight(const RectTransform* rect) { return GetPreferredSize(rect, 1); }
    static float GetFlexibleHeight(const RectTransform* rect) { return GetFlexibleSize(rect, 1); }
};

class LayoutRebuilder {
public:
    // Lays out the subtree under `rect` now: widths (inputs bottom-up, then controllers top-down),
    // then heights the same way.
    static void ForceRebuildLayoutImmediate(RectTransform* rect);
    // Queues the canvas of `rect` for the end-of-frame layout pass. The pass lays out only the canvases
    // marked since the last one (every canvas with a live controller after the scene's structure
    // changed); rectangles and layout components mark themselves when they change.
    static void MarkLayoutForRebuild(RectTransform* rect);
};

}  // namespace engine
