/*
 * Gives layout code common types to meet through: an object's components take part by implementing
 * an interface, and RectTransform finds the controllers among them with a dynamic_cast.
 */
#pragma once
// Shared layout vocabulary: alignment anchors, element and controller interfaces, padding.

namespace engine {

// Numbered row by row, so value / 3 gives the row and value % 3 the column: LowerCenter is 7, row
// 2, column 1.
enum class TextAnchor {
    UpperLeft = 0, UpperCenter = 1, UpperRight = 2,
    MiddleLeft = 3, MiddleCenter = 4, MiddleRight = 5,
    LowerLeft = 6, LowerCenter = 7, LowerRight = 8,
};

class ILayoutElement {
public:
    virtual ~ILayoutElement() = default;
    virtual void CalculateLayoutInputHorizontal() {}
    virtual void CalculateLayoutInputVertical() {}
    // A negative value means "not given".
    virtual float minWidth() const { return -1.0f; }
    virtual float preferredWidth() const { return -1.0f; }
    virtual float flexibleWidth() const { return -1.0f; }
    virtual float minHeight() const { return -1.0f; }
    virtual float preferredHeight() const { return -1.0f; }
    virtual float flexibleHeight() const { return -1.0f; }
    virtual int layoutPriority() const { return 0; }
};

class ILayoutController {
public:
    virtual ~ILayoutController() = default;
    virtual void SetLayoutHorizontal() = 0;
    virtual void SetLayoutVertical() = 0;
};

class ILayoutIgnorer {
public:
    virtual ~ILayoutIgnorer() = default;
    virtual bool ignoreLayout() const = 0;
};

struct RectOffset {
    int left = 0;
    int right = 0;
    int top = 0;
    int bottom = 0;
    constexpr RectOffset() = default;
    // The order is left, right, top, bottom, which differs from the padding of RectMask2D (left,
    // bottom, right, top).
    constexpr RectOffset(int l, int r, int t, int b) : left(l), right(r), top(t), bottom(b) {}
    constexpr int horizontal() const { return left + right; }
    constexpr int vertical() const { return top + bottom; }
};

}  // namespace engine
