#pragma once
// A transform for UI rectangles: anchors in the parent's rectangle, a pivot, a size delta and an
// anchored position. The anchored position is the pivot's offset from the anchor reference point; the
// plain local position is kept in step with it both ways through the parent chain.
#include <array>
#include <string>

#include "engine/base/NotCopied.h"
#include "engine/core/Transform.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace engine {

class RectTransform : public Transform {
public:
    enum class Edge { Left = 0, Right = 1, Top = 2, Bottom = 3 };
    enum class Axis { Horizontal = 0, Vertical = 1 };

    RectTransform() = default;
    RectTransform(const RectTransform& other);

    Vector2 anchorMin() const { return mAnchorMin; }
    void SetAnchorMin(const Vector2& v);
    Vector2 anchorMax() const { return mAnchorMax; }
    void SetAnchorMax(const Vector2& v);
    // Sets both anchors in one step (one re-layout).
    void SetAnchors(const Vector2& min, const Vector2& max);
    Vector2 pivot() const { return mPivot; }
    // Keeps the anchored position, so the rectangle moves about its pivot point.
    void SetPivot(const Vector2& v);
    Vector2 sizeDelta() const { return mSizeDelta; }
    void SetSizeDelta(const Vector2& v);
    Vector2 anchoredPosition() const;
    void SetAnchoredPosition(const Vector2& v);
    Vector3 anchoredPosition3D() const;
    void SetAnchoredPosition3D(const Vector3& v);
    // Lower-left / upper-right corner offsets from the anchors.
    Vector2 offsetMin() const;
    void SetOffsetMin(const Vector2& v);
    Vector2 offsetMax() const;
    void SetOffsetMax(const Vector2& v);

    // The rectangle in local space, relative to the pivot.
    Rect rect() const;
    // Corners in local / world space: bottom-left, top-left, top-right, bottom-right.
    std::array<Vector3, 4> GetLocalCorners() const;
    std::array<Vector3, 4> GetWorldCorners() const;
    void GetLocalCorners(Vector3 out[4]) const;
    void GetWorldCorners(Vector3 out[4]) const;

    // Anchors this rectangle to one parent edge, `inset` away from it, with the given size on that axis.
    void SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size);
    // Gives the rectangle this size on one axis while keeping its anchors.
    void SetSizeWithCurrentAnchors(Axis axis, float size);
    // Re-derives the local position from the anchored values here and below.
    void ForceUpdateRectTransforms();

    // The parent's rectangle (zero size at the origin when the parent is not a UI rectangle).
    Rect parentRect() const;

    // Engine internal: something the layout of this rectangle depends on changed (its values, or an
    // element on its object). Marks it for the layout pass when a live layout controller reads it: one
    // on this object, or a layout group on the parent.
    void NoteLayoutChange();
    // Counts the changes of this rectangle's values (and of its parent's rectangle): a cache of
    // something worked out from them is good while this stands.
    uint32_t changeCount() const { return mChanges; }
    // Engine internal: the layout pass's mark, set while the rectangle waits in its list.
    bool layoutMarked() const { return mLayoutMarked; }
    void SetLayoutMarked(bool v) { mLayoutMarked = v; }
    // The anchor reference point in the parent's local space.
    Vector2 anchorReferencePoint() const;

protected:
    void OnTransformChanged() override;
    void OnParentChanged() override;
    void InternalAwake() override;
    void InternalEnable() override;

private:
    // Brings anchored position and local position back in step (see the .cpp for the rules).
    void Sync() const;
    void WriteLocalFromAnchored() const;
    void RecordSynced() const;
    // Called after this rectangle's size, anchors or pivot changed: children follow.
    void OnRectChanged();

    // Whether live layout controllers (and groups among them) sit on this object, as found at a
    // structure version.
    struct LayoutParts {
        uint64_t version = 0;
        bool controller = false;
        bool group = false;
    };
    const LayoutParts& layoutParts() const;

    Vector2 mAnchorMin{0.5f, 0.5f};
    Vector2 mAnchorMax{0.5f, 0.5f};
    Vector2 mPivot{0.5f, 0.5f};
    Vector2 mSizeDelta{100.0f, 100.0f};
    mutable Vector2 mAnchoredPosition;
    mutable Vector2 mSyncedLocal;
    mutable Vector2 mSyncedRef;
    mutable bool mFresh = true;
    mutable bool mWriting = false;
    mutable NotCopied<LayoutParts> mLayoutParts;
    bool mLayoutMarked = false;
    uint32_t mChanges = 0;
};

}  // namespace engine

namespace engine {
class GameObject;
// Makes a scene object with a UI rectangle (under `parent` when given, keeping its anchored layout).
RectTransform* CreateUIObject(std::string name, Transform* parent = nullptr);
}  // namespace engine
