/*
 * Represents axis-aligned rectangles as a corner plus a size, in float and integer forms, and
 * works out edges on demand. Rect reports its edges exactly as stored, so a negative size puts
 * xMax below xMin, and its tests reorder the edges only when allowInverse is set. RectInt sorts
 * its edges on every read, so its tests need no such flag. Both treat the max edges as outside the
 * rectangle.
 */
#pragma once
// 2D rectangle from a corner (x, y) and a size; width or height may be negative.
#include <string>

#include "engine/math/Maths.h"
#include "engine/math/Vector2.h"

namespace engine {

struct Rect {
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;

    constexpr Rect() = default;
    constexpr Rect(float x_, float y_, float w, float h) : x(x_), y(y_), width(w), height(h) {}
    constexpr Rect(const Vector2& position, const Vector2& size) : x(position.x), y(position.y), width(size.x), height(size.y) {}

    static constexpr Rect Zero() { return {}; }
    // The edges are not sorted: xmin 5 and xmax 2 give a width of -3.
    static constexpr Rect MinMaxRect(float xmin, float ymin, float xmax, float ymax) {
        return {xmin, ymin, xmax - xmin, ymax - ymin};
    }

    // The stored corner, not necessarily the smaller edge: x = 5 with width = -3 has xMin 5 and
    // xMax 2.
    constexpr float xMin() const { return x; }
    constexpr float yMin() const { return y; }
    constexpr float xMax() const { return x + width; }
    constexpr float yMax() const { return y + height; }
    // Setting one edge keeps the opposite edge in place.
    constexpr void SetXMin(float v) {
        // Read before x changes, because xMax is computed from x. With x = 2 and width = 4,
        // SetXMin(3) leaves width 3 and the far edge still at 6.
        float oldMax = xMax();
        x = v;
        width = oldMax - x;
    }
    constexpr void SetYMin(float v) {
        float oldMax = yMax();
        y = v;
        height = oldMax - y;
    }
    // The corner is the opposite edge here, so only the size has to change.
    constexpr void SetXMax(float v) { width = v - x; }
    constexpr void SetYMax(float v) { height = v - y; }

    constexpr Vector2 position() const { return {x, y}; }
    // Moves the whole rectangle; SetMin by contrast resizes it.
    constexpr void SetPosition(const Vector2& p) {
        x = p.x;
        y = p.y;
    }
    constexpr Vector2 size() const { return {width, height}; }
    // Resizes from the corner, so the centre shifts.
    constexpr void SetSize(const Vector2& s) {
        width = s.x;
        height = s.y;
    }
    constexpr Vector2 center() const { return {x + width / 2.0f, y + height / 2.0f}; }
    // Moves the rectangle, keeping its size.
    constexpr void SetCenter(const Vector2& c) {
        x = c.x - width / 2.0f;
        y = c.y - height / 2.0f;
    }
    constexpr Vector2 min() const { return {xMin(), yMin()}; }
    constexpr Vector2 max() const { return {xMax(), yMax()}; }
    constexpr void SetMin(const Vector2& v) {
        SetXMin(v.x);
        SetYMin(v.y);
    }
    constexpr void SetMax(const Vector2& v) {
        SetXMax(v.x);
        SetYMax(v.y);
    }

    // Min edges inclusive, max edges exclusive. With allowInverse a negative size also works.
    constexpr bool Contains(const Vector2& p, bool allowInverse = false) const {
        // A zero or negative size can satisfy no pair of these comparisons, so the answer is then
        // false.
        if (!allowInverse) return p.x >= xMin() && p.x < xMax() && p.y >= yMin() && p.y < yMax();
        Rect n = OrderMinMax(*this);
        return n.Contains(p, false);
    }
    constexpr bool Overlaps(const Rect& other, bool allowInverse = false) const {
        if (allowInverse) return OrderMinMax(*this).Overlaps(OrderMinMax(other), false);
        // Strict comparisons mean that rectangles which merely share an edge, such as 0 to 2 and 2
        // to 4, do not overlap.
        return other.xMax() > xMin() && other.xMin() < xMax() && other.yMax() > yMin() && other.yMin() < yMax();
    }

    // Point inside the rectangle at normalised coordinates (clamped to [0, 1]).
    static constexpr Vector2 NormalizedToPoint(const Rect& r, const Vector2& n) {
        return {Maths::Lerp(r.xMin(), r.xMax(), n.x), Maths::Lerp(r.yMin(), r.yMax(), n.y)};
    }
    // Normalised coordinates of a point (clamped to [0, 1]; 0 on an axis of zero size).
    static constexpr Vector2 PointToNormalized(const Rect& r, const Vector2& p) {
        return {Maths::InverseLerp(r.xMin(), r.xMax(), p.x), Maths::InverseLerp(r.yMin(), r.yMax(), p.y)};
    }

    // "(x:0.00, y:0.00, width:1.00, height:1.00)".
    std::string ToString() const;

private:
    // Works on a copy and covers the same area with non-negative sizes: x = 5, width = -3 becomes
    // x = 2, width = 3.
    static constexpr Rect OrderMinMax(Rect r) {
        if (r.width < 0.0f) {
            r.x += r.width;
            r.width = -r.width;
        }
        if (r.height < 0.0f) {
            r.y += r.height;
            r.height = -r.height;
        }
        return r;
    }
};

// Exact comparison of the four fields.
constexpr bool operator==(const Rect& a, const Rect& b) {
    return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
}
constexpr bool operator!=(const Rect& a, const Rect& b) { return !(a == b); }

// Integer rectangle whose size may be negative. The stored corner is kept as given, and sorting
// happens in the edge accessors.
struct RectInt {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;

    constexpr RectInt() = default;
    constexpr RectInt(int x_, int y_, int w, int h) : x(x_), y(y_), width(w), height(h) {}
    constexpr RectInt(const Vector2Int& position, const Vector2Int& size)
        : x(position.x), y(position.y), width(size.x), height(size.y) {}

    // Sorted on each read: x = 5 with width = -3 gives 2. WrapAdd keeps an overflowing sum
    // defined.
    constexpr int xMin() const { return Maths::Min(x, detail::WrapAdd(x, width)); }
    constexpr int yMin() const { return Maths::Min(y, detail::WrapAdd(y, height)); }
    constexpr int xMax() const { return Maths::Max(x, detail::WrapAdd(x, width)); }
    constexpr int yMax() const { return Maths::Max(y, detail::WrapAdd(y, height)); }
    // The stored corner, which differs from min() when a size is negative.
    constexpr Vector2Int position() const { return {x, y}; }
    constexpr Vector2Int size() const { return {width, height}; }
    constexpr Vector2Int min() const { return {xMin(), yMin()}; }
    constexpr Vector2Int max() const { return {xMax(), yMax()}; }
    // Dividing by 2.0f keeps halves: x = 0 with width = 3 gives 1.5.
    Vector2 center() const { return {x + width / 2.0f, y + height / 2.0f}; }

    // Min edges inclusive, max edges exclusive.
    constexpr bool Contains(const Vector2Int& p) const {
        // Sorted edges make negative sizes work: x = 5 with width = -3 contains 2, 3 and 4 on that
        // axis.
        return p.x >= xMin() && p.y >= yMin() && p.x < xMax() && p.y < yMax();
    }
    constexpr bool Overlaps(const RectInt& o) const {
        return o.xMin() < xMax() && o.xMax() > xMin() && o.yMin() < yMax() && o.yMax() > yMin();
    }
};

// Compares stored fields, so two rectangles covering the same cells from opposite corners are
// unequal.
constexpr bool operator==(const RectInt& a, const RectInt& b) {
    return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
}
constexpr bool operator!=(const RectInt& a, const RectInt& b) { return !(a == b); }

}  // namespace engine
