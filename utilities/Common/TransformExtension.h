/*
 * Offers stateless shortcuts for changing single components of vectors, transforms and UI
 * rectangles, plus sorting of children and rectangle measurements. The vector functions return a
 * changed copy, while the transform functions write to the object they are given. The per-axis
 * setters all lead to three private helpers that take an axis number, so a change in one helper
 * reaches every axis. Pointers must be valid, as neither the inline code nor those helpers check
 * them.
 */
#pragma once
// Vector component edits and transform shortcuts.
#include <algorithm>
#include <functional>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Vector2.h"
#include "engine/math/Bounds.h"
#include "engine/math/Vector3.h"
#include "engine/core/Ref.h"
#include "engine/ui/RectTransform.h"

namespace Utilities::Common {

// The values run clockwise from the top left corner, followed by the two cases without a side.
// They are written out, so keep them when adding an entry if numbers are stored anywhere.
enum class AnchorType { TopLeft = 0, Top = 1, TopRight = 2, Right = 3, BotRight = 4, Bot = 5, BotLeft = 6, Left = 7,
                        Center = 8, Stretch = 9 };

class TransformExtension {
public:
    using Vector2 = engine::Vector2;
    using Vector3 = engine::Vector3;
    using Transform = engine::Transform;

    // Only x and y are added; z is taken over from `v`.
    static Vector3 Add(const Vector3& v, const Vector2& a) { return {v.x + a.x, v.y + a.y, v.z}; }
    static Vector3 AddX(const Vector3& v, float x) { return {v.x + x, v.y, v.z}; }
    static Vector3 AddY(const Vector3& v, float y) { return {v.x, v.y + y, v.z}; }
    static Vector3 AddZ(const Vector3& v, float z) { return {v.x, v.y, v.z + z}; }
    // The 2D overloads also return a 3D vector, with z 0.
    static Vector3 AddX(const Vector2& v, float x) { return {v.x + x, v.y, 0.0f}; }
    static Vector3 AddY(const Vector2& v, float y) { return {v.x, v.y + y, 0.0f}; }
    static Vector3 SetX(const Vector3& v, float x) { return {x, v.y, v.z}; }
    static Vector3 SetY(const Vector3& v, float y) { return {v.x, y, v.z}; }
    static Vector3 SetZ(const Vector3& v, float z) { return {v.x, v.y, z}; }
    static Vector2 ToVector2(const Vector3& v) { return {v.x, v.y}; }

    // World position; the axis numbers are 0 for x, 1 for y and 2 for z. The returned pointer is
    // `t` itself, which allows SetPosY(SetPosX(t, 1), 2).
    static Transform* SetPosX(Transform* t, float v) { return SetPos(t, 0, v, false); }
    static Transform* SetPosY(Transform* t, float v) { return SetPos(t, 1, v, false); }
    static Transform* SetPosZ(Transform* t, float v) { return SetPos(t, 2, v, false); }
    static Transform* AddPosX(Transform* t, float v) { return SetPos(t, 0, v, true); }
    static Transform* AddPosY(Transform* t, float v) { return SetPos(t, 1, v, true); }
    static Transform* AddPosZ(Transform* t, float v) { return SetPos(t, 2, v, true); }
    // Relative to the parent, unlike SetPosX and its siblings.
    static Transform* SetLocalPosX(Transform* t, float v) { return SetLocal(t, 0, v); }
    static Transform* SetLocalPosY(Transform* t, float v) { return SetLocal(t, 1, v); }
    static Transform* SetLocalPosZ(Transform* t, float v) { return SetLocal(t, 2, v); }
    static Transform* SetScaleX(Transform* t, float v) { return SetScale(t, 0, v); }
    static Transform* SetScaleY(Transform* t, float v) { return SetScale(t, 1, v); }
    static Transform* SetScaleZ(Transform* t, float v) { return SetScale(t, 2, v); }
    // Negates the current sign, so the result depends on the state before the call.
    static void FlipX(Transform* t);
    static void FlipY(Transform* t);
    // Absolute value, negated when `direction` is negative.
    static void FlipX(Transform* t, int direction);
    static void FlipY(Transform* t, int direction);
    static void Reset(Transform* t);
    // LookAt is given a point, so the direction is added to the position. Its length need not be
    // 1, but a zero direction would give the transform's own position.
    static void LookAtDirection(Transform* t, const Vector3& pDirection) { t->LookAt(t->position() + pDirection); }
    // Direct children only. The list is returned by value, so changing it does not alter the
    // hierarchy.
    static std::vector<Transform*> GetChildren(const Transform* t) { return t->children(); }
    // The transform itself, then all descendants, breadth first.
    static std::vector<Transform*> GetAllChildren(Transform* t);
    // Orders the children by the key and sets their sibling indices to that order.
    template <class K>
    static void Sort(Transform* t, const std::function<K(Transform*)>& sortFunction) {
        // A copy of the list, because setting sibling indices reorders the real children during
        // the loop below.
        std::vector<Transform*> kids = t->children();
        // Children with equal keys keep their present order. The key function runs anew for each
        // comparison, so it must give the same key for the same child throughout the sort and
        // should be cheap.
        std::stable_sort(kids.begin(), kids.end(),
                         [&](Transform* a, Transform* b) { return sortFunction(a) < sortFunction(b); });
        // Rising order matters: a child moved to index i comes from i or later, so the ones
        // already placed before it do not shift.
        for (size_t i = 0; i < kids.size(); ++i) kids[i]->SetSiblingIndex(static_cast<int>(i));
    }

    // ---- UI rectangles ----
    using RT = engine::RectTransform;
    // Anchored position with one component set.
    static void SetX(RT* rt, float x);
    static void SetY(RT* rt, float y);
    // Corners in the parent's anchored space.
    static engine::Vector2 TopLeft(const RT* rt);
    static engine::Vector2 TopRight(const RT* rt);
    static engine::Vector2 BotLeft(const RT* rt);
    static engine::Vector2 BotRight(const RT* rt);
    static engine::Vector2 Center(const RT* rt);
    // Centre and size of the rectangle in the same space as the corners; z is flat.
    static engine::Bounds bounds(const RT* rt);
    // The smallest box from the origin that holds every item's corners; z size 0.
    static engine::Bounds GetBounds(const std::vector<engine::Ref<RT>>& pItems);
    // The content position that brings the item into view.
    static engine::Vector2 CovertAnchoredPosFromChildToParent(const RT* pItem, const RT* pContent);
    static engine::Vector3 WorldToCanvasPoint(const RT* mainCanvas, const engine::Vector3& worldPos);
    static std::vector<engine::Vector2> GetScreenCoordinateOfUIRect(const RT* rt);
    static AnchorType GetAnchorType(const RT* rect);

private:
    // Shared by the Set and Add variants; `add` chooses between them.
    static Transform* SetPos(Transform* t, int axis, float v, bool add);
    static Transform* SetLocal(Transform* t, int axis, float v);
    static Transform* SetScale(Transform* t, int axis, float v);
};

}  // namespace Utilities::Common
