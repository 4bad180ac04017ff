/*
 * Edits one component of a transform or UI rectangle at a time and answers questions about
 * rectangle geometry. The edits copy the current vector, change one axis and write the whole
 * vector back, so the other components stay as they were. The corner, centre and box functions
 * build on one edge calculation from anchored position, pivot and size. No state is kept between
 * calls, and the transform and rectangle pointers are used without a null check.
 */
#include "utilities/Common/TransformExtension.h"

#include <cmath>
#include <deque>

#include "engine/render/Camera.h"
#include "engine/ui/RectTransformUtility.h"

namespace Utilities::Common {

using engine::Vector2;
using engine::Vector3;

namespace {
// Returns a reference, so the caller can write through it. An index other than 0 or 1 means z.
float& Axis(engine::Vector3& v, int axis) { return axis == 0 ? v.x : (axis == 1 ? v.y : v.z); }
}  // namespace

// Works on the world position. With `add` the value is an offset to the axis, otherwise it
// replaces it. Returns `t` so calls can be chained.
engine::Transform* TransformExtension::SetPos(Transform* t, int axis, float v, bool add) {
    Vector3 p = t->position();
    Axis(p, axis) = add ? Axis(p, axis) + v : v;
    t->SetPosition(p);
    return t;
}

engine::Transform* TransformExtension::SetLocal(Transform* t, int axis, float v) {
    Vector3 p = t->localPosition();
    Axis(p, axis) = v;
    t->SetLocalPosition(p);
    return t;
}

engine::Transform* TransformExtension::SetScale(Transform* t, int axis, float v) {
    Vector3 s = t->localScale();
    Axis(s, axis) = v;
    t->SetLocalScale(s);
    return t;
}

// A toggle: a second call restores the first scale. The overload with a direction can be repeated
// without flipping back.
void TransformExtension::FlipX(Transform* t) {
    Vector3 s = t->localScale();
    t->SetLocalScale({-s.x, s.y, s.z});
}

void TransformExtension::FlipY(Transform* t) {
    Vector3 s = t->localScale();
    t->SetLocalScale({s.x, -s.y, s.z});
}

// The sign is dropped before the direction is applied, so the old facing has no influence: -2 with
// direction 1 becomes 2 and stays 2 on the next call. Direction 0 counts as positive.
void TransformExtension::FlipX(Transform* t, int direction) {
    Vector3 s = t->localScale();
    s.x = direction < 0 ? -std::fabs(s.x) : std::fabs(s.x);
    t->SetLocalScale(s);
}

void TransformExtension::FlipY(Transform* t, int direction) {
    Vector3 s = t->localScale();
    s.y = direction < 0 ? -std::fabs(s.y) : std::fabs(s.y);
    t->SetLocalScale(s);
}

// All three values are local, so the transform ends up on its parent's origin, not the world's.
void TransformExtension::Reset(Transform* t) {
    t->SetLocalPosition(Vector3::Zero());
    t->SetLocalScale(Vector3::One());
    t->SetLocalRotation(engine::Quaternion::Identity());
}

std::vector<engine::Transform*> TransformExtension::GetAllChildren(Transform* t) {
    std::vector<Transform*> out;
    // Taking from the front and adding at the back gives level order, so a parent comes before its
    // own children.
    std::deque<Transform*> queue{t};
    while (!queue.empty()) {
        Transform* cur = queue.front();
        queue.pop_front();
        out.push_back(cur);
        for (Transform* c : cur->children()) queue.push_back(c);
    }
    return out;
}

void TransformExtension::SetX(RT* rt, float x) {
    Vector2 p = rt->anchoredPosition();
    rt->SetAnchoredPosition({x, p.y});
}

void TransformExtension::SetY(RT* rt, float y) {
    Vector2 p = rt->anchoredPosition();
    rt->SetAnchoredPosition({p.x, y});
}

namespace {
struct Edges {
    float left, right, bottom, top;
};
// The pivot says which share of the size lies left of and below the anchored position. Position
// (10, 0), pivot (0.5, 0) and size 4 x 6 give left 8, right 12, bottom 0, top 6. Scale and
// rotation play no part.
Edges EdgesOf(const engine::RectTransform* rt) {
    const Vector2 p = rt->anchoredPosition();
    const Vector2 pivot = rt->pivot();
    const engine::Rect r = rt->rect();
    return {p.x - pivot.x * r.width, p.x + (1.0f - pivot.x) * r.width, p.y - pivot.y * r.height,
            p.y + (1.0f - pivot.y) * r.height};
}
}  // namespace

Vector2 TransformExtension::TopLeft(const RT* rt) {
    Edges e = EdgesOf(rt);
    return {e.left, e.top};
}
Vector2 TransformExtension::TopRight(const RT* rt) {
    Edges e = EdgesOf(rt);
    return {e.right, e.top};
}
Vector2 TransformExtension::BotLeft(const RT* rt) {
    Edges e = EdgesOf(rt);
    return {e.left, e.bottom};
}
Vector2 TransformExtension::BotRight(const RT* rt) {
    Edges e = EdgesOf(rt);
    return {e.right, e.bottom};
}
// Equals the anchored position only when the pivot is in the middle or the size is zero.
Vector2 TransformExtension::Center(const RT* rt) {
    Edges e = EdgesOf(rt);
    return {(e.left + e.right) * 0.5f, (e.bottom + e.top) * 0.5f};
}

engine::Bounds TransformExtension::bounds(const RT* rt) {
    Vector2 c = Center(rt);
    engine::Rect r = rt->rect();
    return engine::Bounds(Vector3(c.x, c.y, 0.0f), Vector3(r.width, r.height, 0.0f));
}

engine::Bounds TransformExtension::GetBounds(const std::vector<engine::Ref<RT>>& pItems) {
    // Starting at zero keeps the origin inside the box: one item spanning x 5 to 8 gives a box
    // from 0 to 8 with centre 4. An empty list gives a zero-size box at the origin.
    Vector2 mn(0, 0), mx(0, 0);
    for (const auto& item : pItems) {
        const RT* rt = item.Get();
        if (rt == nullptr) continue;
        Vector2 bl = BotLeft(rt), tr = TopRight(rt);
        // Both corners enter the minimum and the maximum, so a rectangle with a negative width or
        // height is still covered.
        mn = Vector2(std::min({mn.x, bl.x, tr.x}), std::min({mn.y, bl.y, tr.y}));
        mx = Vector2(std::max({mx.x, bl.x, tr.x}), std::max({mx.y, bl.y, tr.y}));
    }
    return engine::Bounds(Vector3((mn.x + mx.x) * 0.5f, (mn.y + mx.y) * 0.5f, 0.0f),
                          Vector3(mx.x - mn.x, mx.y - mn.y, 0.0f));
}

// The negated position of the item relative to the content's pivot. The two 0.5 terms measure
// pivot and anchor from the content's centre. With width 100, pivot x 0, anchor x 0 and item x 30
// the result is -50 - 30 + 50 = -30. Only `anchorMax` is read, so a stretched item counts from its
// upper anchor.
Vector2 TransformExtension::CovertAnchoredPosFromChildToParent(const RT* pItem, const RT* pContent) {
    const Vector2 size = pContent->rect().size();
    const Vector2 cp = pContent->pivot();
    const Vector2 ip = pItem->anchoredPosition();
    const Vector2 am = pItem->anchorMax();
    return {(cp.x - 0.5f) * size.x - ip.x - (am.x - 0.5f) * size.x, (cp.y - 0.5f) * size.y - ip.y - (am.y - 0.5f) * size.y};
}

Vector3 TransformExtension::WorldToCanvasPoint(const RT* mainCanvas, const Vector3& worldPos) {
    engine::Camera* cam = engine::Camera::main();
    // The same value as for a point in the middle of the view, so a caller cannot tell the two
    // apart.
    if (cam == nullptr) return Vector3::Zero();
    const Vector3 v = cam->WorldToViewportPoint(worldPos);
    const Vector2 size = mainCanvas->rect().size();
    // Viewport coordinates start at a corner, canvas ones at the centre: 0.75 on a width of 800
    // gives 600 - 400 = 200. The depth is dropped.
    return {v.x * size.x - size.x * 0.5f, v.y * size.y - size.y * 0.5f, 0.0f};
}

std::vector<Vector2> TransformExtension::GetScreenCoordinateOfUIRect(const RT* rt) {
    std::vector<Vector2> out;
    for (const Vector3& corner : rt->GetWorldCorners())
        out.push_back(engine::RectTransformUtility::WorldToScreenPoint(nullptr, corner));
    return out;
}

AnchorType TransformExtension::GetAnchorType(const RT* rect) {
    const Vector2 mn = rect->anchorMin(), mx = rect->anchorMax();
    // The comparisons are exact, so an anchor at 0.3 matches no side and remains Stretch.
    const bool top = mn.y == 1.0f && mn.y == mx.y;
    const bool bottom = mn.y == 0.0f && mn.y == mx.y;
    const bool left = mn.x == 0.0f && mn.x == mx.x;
    const bool right = mn.x == 1.0f && mn.x == mx.x;
    const bool centre = mn.x == 0.5f && mn.y == 0.5f && mn.x == mx.x && mn.y == mx.y;
    AnchorType t = AnchorType::Stretch;
    if (top) t = AnchorType::Top;
    if (right) t = AnchorType::Right;
    if (left) t = AnchorType::Left;
    if (bottom) t = AnchorType::Bot;
    if (centre) t = AnchorType::Center;
    // The corners must come after the single sides, because a later match overwrites an earlier
    // one: anchors at (0, 1) first give Left, then TopLeft.
    if (top && left) t = AnchorType::TopLeft;
    if (top && right) t = AnchorType::TopRight;
    if (bottom && right) t = AnchorType::BotRight;
    if (bottom && left) t = AnchorType::BotLeft;
    return t;
}

}  // namespace Utilities::Common
