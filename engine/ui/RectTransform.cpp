/*
 * Works out a UI rectangle from its parent's rectangle, its anchors, pivot and size delta, and
 * keeps the anchored position and the transform's local position in agreement. Setters check their
 * input, call Sync to take in an outside move, store the new value and write the local position; a
 * changed rectangle is then passed down to child rectangles. The last agreed pair of local
 * position and reference point tells Sync which side moved.
 */
#include "engine/ui/RectTransform.h"

#include <cmath>

#include "engine/base/Log.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Layout.h"
#include "engine/ui/UISystem.h"

namespace engine {

namespace {
bool Same(const Vector2& a, const Vector2& b) { return a.x == b.x && a.y == b.y; }
bool Finite(const Vector2& v) { return std::isfinite(v.x) && std::isfinite(v.y); }
bool CheckFinite(const Vector2& v, const char* what) {
    if (Finite(v)) return true;
    Debug::LogError(std::string("RectTransform: ignoring a non-finite ") + what + ".");
    return false;
}
}  // namespace

// The writing flag, layout mark and change count start at their defaults. The synced pair is
// carried over, so a copy under another parent shows a moved reference point and keeps its
// anchored position.
RectTransform::RectTransform(const RectTransform& other)
    : Transform(other),
      mAnchorMin(other.mAnchorMin),
      mAnchorMax(other.mAnchorMax),
      mPivot(other.mPivot),
      mSizeDelta(other.mSizeDelta),
      mAnchoredPosition(other.mAnchoredPosition),
      mSyncedLocal(other.mSyncedLocal),
      mSyncedRef(other.mSyncedRef),
      mFresh(other.mFresh) {}

Rect RectTransform::parentRect() const {
    if (auto* p = dynamic_cast<const RectTransform*>(parent())) return p->rect();
    return Rect();
}

// Scales between the anchors by the pivot, then into the parent's rectangle. With a parent
// spanning x -200 to 200, anchors 0 to 1 and pivot 0.25, the point lies at x = -100.
Vector2 RectTransform::anchorReferencePoint() const {
    Rect pr = parentRect();
    Vector2 a = mAnchorMin + Vector2::Scale(mAnchorMax - mAnchorMin, mPivot);
    return {pr.x + a.x * pr.width, pr.y + a.y * pr.height};
}

// Not cached: each call climbs the chain of RectTransform parents. A parent 400 wide with anchors
// 0 to 1 and size delta -20 gives a width of 380.
Rect RectTransform::rect() const {
    Rect pr = parentRect();
    Vector2 size = Vector2::Scale(Vector2(pr.width, pr.height), mAnchorMax - mAnchorMin) + mSizeDelta;
    return Rect(-mPivot.x * size.x, -mPivot.y * size.y, size.x, size.y);
}

// The anchored position is the source of truth, the local position its image. Whenever the two may
// have drifted apart, one of them wins:
// - the local position was changed through the transform (moved, reparented keeping the world
//   position): the anchored position is derived from it;
// - only the anchor reference point moved (the parent resized, anchors or pivot changed, reparented
//   keeping local values, or a copy was placed under a new parent): the anchored position is kept and
//   the local position follows.
void RectTransform::Sync() const {
    // During a write of our own the two positions may disagree for a moment, and reading that as
    // an outside move would overwrite the anchored position.
    if (mWriting) return;
    Vector2 local(localPosition().x, localPosition().y);
    Vector2 ref = anchorReferencePoint();
    if (mFresh || !Same(local, mSyncedLocal)) {
        mFresh = false;
        mAnchoredPosition = local - ref;
        mSyncedLocal = local;
        mSyncedRef = ref;
    } else if (!Same(ref, mSyncedRef)) {
        // If the anchor sits on the right edge of a centred parent that grows from 400 to 600, the
        // reference goes from 200 to 300; anchored x -60 stays and local x goes from 140 to 240.
        mSyncedRef = ref;
        WriteLocalFromAnchored();
    }
}

void RectTransform::WriteLocalFromAnchored() const {
    Vector2 ref = anchorReferencePoint();
    Vector3 lp = localPosition();
    Vector3 next(ref.x + mAnchoredPosition.x, ref.y + mAnchoredPosition.y, lp.z);
    // The pair is recorded before the write, so code that runs inside SetLocalPosition already
    // finds it current.
    mSyncedRef = ref;
    mSyncedLocal = Vector2(next.x, next.y);
    if (next.x == lp.x && next.y == lp.y) return;
    mWriting = true;
    const_cast<RectTransform*>(this)->SetLocalPosition(next);
    mWriting = false;
}

void RectTransform::RecordSynced() const {
    mSyncedLocal = Vector2(localPosition().x, localPosition().y);
    mSyncedRef = anchorReferencePoint();
}

void RectTransform::OnTransformChanged() {
    ++mChanges;
    NoteLayoutChange();
    if (mWriting) return;
    Sync();
}

void RectTransform::OnParentChanged() {
    ++mChanges;
    Sync();
    OnRectChanged();
}

void RectTransform::InternalAwake() { ForceUpdateRectTransforms(); }
void RectTransform::InternalEnable() { ForceUpdateRectTransforms(); }

// Parent before child: a child's Sync reads this rectangle through parentRect, and only then are
// its own children visited. A child that is not a RectTransform ends the descent on that branch.
void RectTransform::OnRectChanged() {
    ++mChanges;
    NoteLayoutChange();
    for (Transform* child : children()) {
        if (auto* rt = dynamic_cast<RectTransform*>(child)) {
            rt->Sync();
            rt->OnRectChanged();
        }
    }
}

// The component scan is repeated only when StructureVersion returns a new number. Destroyed or
// non-live components do not count, and group is set only for something that is also a controller.
const RectTransform::LayoutParts& RectTransform::layoutParts() const {
    const uint64_t version = StructureVersion();
    LayoutParts& parts = mLayoutParts.value;
    if (parts.version == version) return parts;
    bool controller = false, group = false;
    if (GameObject* go = gameObjectOrNull()) {
        for (const auto& c : go->components()) {
            if (c->IsDestroyed() || !c->isLive()) continue;
            if (dynamic_cast<ILayoutController*>(c.get()) == nullptr) continue;
            controller = true;
            if (dynamic_cast<LayoutGroup*>(c.get()) != nullptr) group = true;
        }
    }
    parts.controller = controller;
    parts.group = group;
    parts.version = version;
    return parts;
}

// The parent is looked at only when this object has no controller, and there a plain controller is
// not enough: it must be a group.
void RectTransform::NoteLayoutChange() {
    if (!uidetail::LayoutActive() || mLayoutMarked) return;
    bool read = layoutParts().controller;
    if (!read)
        if (auto* p = dynamic_cast<RectTransform*>(parent())) read = p->layoutParts().group;
    if (read) uidetail::MarkLayout(this);
}

void RectTransform::ForceUpdateRectTransforms() {
    Sync();
    OnRectChanged();
}

Vector2 RectTransform::anchoredPosition() const {
    Sync();
    return mAnchoredPosition;
}

void RectTransform::SetAnchoredPosition(const Vector2& v) {
    if (!CheckFinite(v, "anchored position")) return;
    Sync();
    mAnchoredPosition = v;
    WriteLocalFromAnchored();
}

Vector3 RectTransform::anchoredPosition3D() const {
    Vector2 a = anchoredPosition();
    return {a.x, a.y, localPosition().z};
}

void RectTransform::SetAnchoredPosition3D(const Vector3& v) {
    if (!CheckFinite(Vector2(v.x, v.y), "anchored position") || !std::isfinite(v.z)) return;
    Sync();
    mAnchoredPosition = Vector2(v.x, v.y);
    Vector2 ref = anchorReferencePoint();
    // mWriting is raised by hand here because z changes too, which WriteLocalFromAnchored would
    // preserve. RecordSynced then stores the pair, so the next Sync finds nothing to do.
    mWriting = true;
    SetLocalPosition(Vector3(ref.x + v.x, ref.y + v.y, v.z));
    mWriting = false;
    RecordSynced();
}

void RectTransform::SetAnchorMin(const Vector2& v) { SetAnchors(v, mAnchorMax); }
void RectTransform::SetAnchorMax(const Vector2& v) { SetAnchors(mAnchorMin, v); }

void RectTransform::SetAnchors(const Vector2& min, const Vector2& max) {
    if (!CheckFinite(min, "anchor") || !CheckFinite(max, "anchor")) return;
    // Must run against the old anchors: after the change, an outside move not yet taken in would
    // be lost when the local position is rewritten.
    Sync();
    if (Same(min, mAnchorMin) && Same(max, mAnchorMax)) return;
    mAnchorMin = min;
    mAnchorMax = max;
    WriteLocalFromAnchored();
    OnRectChanged();
}

void RectTransform::SetPivot(const Vector2& v) {
    if (!CheckFinite(v, "pivot")) return;
    Sync();
    if (Same(v, mPivot)) return;
    mPivot = v;
    WriteLocalFromAnchored();
    OnRectChanged();
}

void RectTransform::SetSizeDelta(const Vector2& v) {
    if (!CheckFinite(v, "size")) return;
    Sync();
    if (Same(v, mSizeDelta)) return;
    mSizeDelta = v;
    // With stretched anchors the reference point does not depend on the size, so only children move.
    WriteLocalFromAnchored();
    OnRectChanged();
}

Vector2 RectTransform::offsetMin() const { return anchoredPosition() - Vector2::Scale(mSizeDelta, mPivot); }

Vector2 RectTransform::offsetMax() const {
    return anchoredPosition() + Vector2::Scale(mSizeDelta, Vector2::One() - mPivot);
}

// Moves the lower-left corner and leaves the upper-right one in place. At pivot 0.5, size 100 and
// position 0, the minimum is -50; setting -30 gives offset 20, size 80 and position 10, so the
// maximum stays 50.
void RectTransform::SetOffsetMin(const Vector2& v) {
    if (!CheckFinite(v, "offset")) return;
    Vector2 offset = v - offsetMin();
    Vector2 size = mSizeDelta - offset;
    Vector2 pos = anchoredPosition() + Vector2::Scale(offset, Vector2::One() - mPivot);
    SetSizeDelta(size);
    SetAnchoredPosition(pos);
}

void RectTransform::SetOffsetMax(const Vector2& v) {
    if (!CheckFinite(v, "offset")) return;
    Vector2 offset = v - offsetMax();
    Vector2 size = mSizeDelta + offset;
    Vector2 pos = anchoredPosition() + Vector2::Scale(offset, mPivot);
    SetSizeDelta(size);
    SetAnchoredPosition(pos);
}

void RectTransform::GetLocalCorners(Vector3 out[4]) const {
    Rect r = rect();
    out[0] = Vector3(r.xMin(), r.yMin(), 0.0f);
    out[1] = Vector3(r.xMin(), r.yMax(), 0.0f);
    out[2] = Vector3(r.xMax(), r.yMax(), 0.0f);
    out[3] = Vector3(r.xMax(), r.yMin(), 0.0f);
}

void RectTransform::GetWorldCorners(Vector3 out[4]) const {
    Sync();
    GetLocalCorners(out);
    for (int i = 0; i < 4; ++i) out[i] = TransformPoint(out[i]);
}

std::array<Vector3, 4> RectTransform::GetLocalCorners() const {
    std::array<Vector3, 4> c;
    GetLocalCorners(c.data());
    return c;
}

std::array<Vector3, 4> RectTransform::GetWorldCorners() const {
    std::array<Vector3, 4> c;
    GetWorldCorners(c.data());
    return c;
}

void RectTransform::SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size) {
    if (!std::isfinite(inset) || !std::isfinite(size)) {
        Debug::LogError("RectTransform: ignoring a non-finite inset or size.");
        return;
    }
    int axis = (edge == Edge::Top || edge == Edge::Bottom) ? 1 : 0;
    bool end = edge == Edge::Top || edge == Edge::Right;
    float anchor = end ? 1.0f : 0.0f;
    Vector2 amin = mAnchorMin, amax = mAnchorMax, sd = mSizeDelta;
    Vector2 pos = anchoredPosition();
    amin[axis] = anchor;
    amax[axis] = anchor;
    sd[axis] = size;
    // Right edge, inset 10, size 100, pivot 0.5: the position is -10 - 50 = -60, and the rectangle
    // ends 10 short of the parent's edge.
    pos[axis] = end ? -inset - size * (1.0f - mPivot[axis]) : inset + size * mPivot[axis];
    SetAnchors(amin, amax);
    SetSizeDelta(sd);
    SetAnchoredPosition(pos);
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
    if (!std::isfinite(size)) {
        Debug::LogError("RectTransform: ignoring a non-finite size.");
        return;
    }
    int i = static_cast<int>(axis);
    Rect pr = parentRect();
    float parentSize = i == 0 ? pr.width : pr.height;
    Vector2 sd = mSizeDelta;
    // The anchors already give their share of the parent: for 300 in a parent of 400 with anchors
    // 0 to 1, the delta is -100.
    sd[i] = size - parentSize * (mAnchorMax[i] - mAnchorMin[i]);
    SetSizeDelta(sd);
}

}  // namespace engine

namespace engine {
RectTransform* CreateUIObject(std::string name, Transform* parent) {
    GameObject* go = GameObject::Create(std::move(name));
    auto* rt = go->AddComponent<RectTransform>();
    if (parent != nullptr) rt->SetParent(parent, false);
    return rt;
}
}  // namespace engine
