/*
 * Stores local position, rotation and scale, and works out world values by climbing the parent
 * chain on each call, so moving a parent leaves no stale world value in its children. World
 * setters convert into parent space, and a change of local values ends in MarkChanged, which sets
 * the flag and tells the watch hook and the subclass. The parent pointer, the parent's child list
 * and the watch counts must change together, which is the work of SetParent.
 */
#include "engine/core/Transform.h"

#include <algorithm>
#include <stdexcept>

#include "engine/base/Log.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"

namespace engine {

namespace {
// A scale of 0 cannot be undone, so its inverse is 0 instead of infinity: 6 on scale 2 gives 3, on
// scale 0 gives 0.
float SafeInverse(float v) { return v == 0.0f ? 0.0f : 1.0f / v; }
Vector3 InverseScale(const Vector3& v, const Vector3& s) {
    return Vector3(v.x * SafeInverse(s.x), v.y * SafeInverse(s.y), v.z * SafeInverse(s.z));
}
}  // namespace

// Parent, children and watch count keep their defaults, so a copy starts outside any hierarchy and
// unwatched.
Transform::Transform(const Transform& other)
    : Component(other),
      mLocalPosition(other.mLocalPosition),
      mLocalRotation(other.mLocalRotation),
      mLocalScale(other.mLocalScale) {}

namespace {
Transform::WatchHook& Hook() {
    static Transform::WatchHook hook = nullptr;
    return hook;
}
}  // namespace

void Transform::SetWatchHook(WatchHook hook) { Hook() = hook; }

void Transform::AddWatch(int delta) {
    if (delta == 0) return;
    // Counting on the ancestors lets each of them tell from its own counter whether a move affects
    // a watcher below. One watcher on a grandchild of the root raises three counters.
    for (Transform* t = this; t != nullptr; t = t->mParent) t->mWatchCount += delta;
}

void Transform::NotifyWatchers() {
    if (mWatchCount > 0 && Hook() != nullptr) Hook()(this);
}

// Call it after the new values are stored, since the hook and OnTransformChanged may read them.
void Transform::MarkChanged() {
    mHasChanged = true;
    NotifyWatchers();
    OnTransformChanged();
}

// The local position is a point in the parent's space, so this transform's own rotation and scale
// play no part.
Vector3 Transform::position() const { return mParent ? mParent->TransformPoint(mLocalPosition) : mLocalPosition; }

void Transform::SetPosition(const Vector3& p) {
    mLocalPosition = mParent ? mParent->InverseTransformPoint(p) : p;
    MarkChanged();
}

Quaternion Transform::rotation() const { return mParent ? mParent->rotation() * mLocalRotation : mLocalRotation; }

void Transform::SetRotation(const Quaternion& q) {
    // World rotation is parent times local, so local is the parent's inverse times world.
    // Normalizing stops rounding errors from building up over repeated sets.
    mLocalRotation = mParent ? (Quaternion::Inverse(mParent->rotation()) * q).Normalized() : q.Normalized();
    MarkChanged();
}

Vector3 Transform::lossyScale() const {
    return mParent ? Vector3::Scale(mParent->lossyScale(), mLocalScale) : mLocalScale;
}

void Transform::SetLocalPosition(const Vector3& p) {
    mLocalPosition = p;
    MarkChanged();
}

void Transform::SetLocalRotation(const Quaternion& q) {
    mLocalRotation = q.Normalized();
    MarkChanged();
}

void Transform::SetLocalScale(const Vector3& s) {
    mLocalScale = s;
    MarkChanged();
}

// Scales, rotates, then offsets, and hands the result to the parent. Point (1,0,0) at scale 2,
// unrotated, at position (5,0,0) becomes (7,0,0).
Vector3 Transform::TransformPoint(const Vector3& p) const {
    Vector3 local = mLocalPosition + mLocalRotation * Vector3::Scale(mLocalScale, p);
    return mParent ? mParent->TransformPoint(local) : local;
}

// Undoes TransformPoint in reverse order, the root's part first: (7,0,0) less 5 is 2, divided by
// scale 2 is 1. An axis scaled by 0 comes back as 0.
Vector3 Transform::InverseTransformPoint(const Vector3& p) const {
    Vector3 inParent = mParent ? mParent->InverseTransformPoint(p) : p;
    return InverseScale(Quaternion::Inverse(mLocalRotation) * (inParent - mLocalPosition), mLocalScale);
}

Vector3 Transform::InverseTransformDirection(const Vector3& d) const { return Quaternion::Inverse(rotation()) * d; }

// Like TransformPoint without the offsets: scale changes the length, position has no effect.
Vector3 Transform::TransformVector(const Vector3& v) const {
    Vector3 local = mLocalRotation * Vector3::Scale(mLocalScale, v);
    return mParent ? mParent->TransformVector(local) : local;
}

Vector3 Transform::InverseTransformVector(const Vector3& v) const {
    Vector3 inParent = mParent ? mParent->InverseTransformVector(v) : v;
    return InverseScale(Quaternion::Inverse(mLocalRotation) * inParent, mLocalScale);
}

Transform* Transform::root() const {
    const Transform* t = this;
    while (t->mParent) t = t->mParent;
    return const_cast<Transform*>(t);
}

Transform* Transform::GetChild(int index) const {
    if (index < 0 || index >= childCount()) throw std::out_of_range("Transform child index out of bounds");
    return mChildren[static_cast<size_t>(index)];
}

// Takes the first child with a matching name at each level and does not backtrack if the rest of
// the path fails below it. An empty segment, as in "a//b", matches only a child with an empty
// name.
Transform* Transform::Find(std::string_view path) const {
    const Transform* current = this;
    size_t start = 0;
    while (current != nullptr && start <= path.size()) {
        size_t slash = path.find('/', start);
        std::string_view part = path.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start);
        const Transform* next = nullptr;
        for (Transform* child : current->mChildren) {
            if (child->gameObject()->name() == part) {
                next = child;
                break;
            }
        }
        current = next;
        if (slash == std::string_view::npos) break;
        start = slash + 1;
    }
    return const_cast<Transform*>(current);
}

int Transform::GetSiblingIndex() const {
    if (mParent) {
        auto& s = mParent->mChildren;
        return static_cast<int>(std::find(s.begin(), s.end(), this) - s.begin());
    }
    // A root has no parent list to search, so its place comes from the scene's roots; without a
    // scene it is 0.
    if (Scene* scene = gameObject()->scene()) {
        auto roots = scene->GetRootGameObjects();
        for (size_t i = 0; i < roots.size(); ++i)
            if (roots[i]->transform() == this) return static_cast<int>(i);
    }
    return 0;
}

void Transform::SetSiblingIndex(int index) {
    if (!mParent) return;
    auto& s = mParent->mChildren;
    auto it = std::find(s.begin(), s.end(), this);
    if (it == s.end()) return;
    s.erase(it);
    detail::BumpStructureVersion();
    // Clamped after the erase, when the list is one shorter. In [A, B, C], moving A to 2 gives [B,
    // C, A], and 3 ends the same way.
    index = std::clamp(index, 0, static_cast<int>(s.size()));
    s.insert(s.begin() + index, this);
    mParent->MarkChanged();
}

void Transform::SetAsLastSibling() {
    if (mParent) SetSiblingIndex(static_cast<int>(mParent->mChildren.size()));
}

void Transform::RemoveChild(Transform* child) {
    auto it = std::find(mChildren.begin(), mChildren.end(), child);
    if (it != mChildren.end()) mChildren.erase(it);
}

// A transform counts as a child of itself; SetParent relies on this to refuse itself as well as
// its descendants.
bool Transform::IsChildOf(const Transform* parent) const {
    for (const Transform* t = this; t != nullptr; t = t->mParent)
        if (t == parent) return true;
    return false;
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    if (parent == mParent) return;
    if (parent != nullptr && parent->IsChildOf(this)) {
        Debug::LogError("Cannot make an object a child of itself or of one of its children.");
        return;
    }
    // Read before mParent changes, because these values come from the old chain.
    Vector3 worldPos = position();
    Quaternion worldRot = rotation();
    Vector3 worldScale = lossyScale();
    detail::BumpStructureVersion();
    // The watchers below move with this transform to the new parent chain.
    if (mParent) {
        // mWatchCount covers the whole subtree, so with 3 watchers in it each old ancestor loses 3
        // and each new one gains 3, while the count here stays as it is.
        mParent->AddWatch(-mWatchCount);
        mParent->RemoveChild(this);
    }
    mParent = parent;
    if (parent) {
        parent->mChildren.push_back(this);
        parent->AddWatch(mWatchCount);
    }
    // World (5,0,0) under an unrotated, unscaled parent at (2,0,0) is stored as (3,0,0). Otherwise
    // the local values stay and the object shifts with its new parent.
    if (worldPositionStays) {
        mLocalPosition = mParent ? mParent->InverseTransformPoint(worldPos) : worldPos;
        mLocalRotation = mParent ? (Quaternion::Inverse(mParent->rotation()) * worldRot).Normalized() : worldRot;
        mLocalScale = mParent ? InverseScale(worldScale, mParent->lossyScale()) : worldScale;
    }
    GameObject* go = gameObject();
    if (parent) {
        GameObject* pgo = parent->gameObject();
        // The object follows its new parent into that scene unless the parent is a template;
        // unparenting leaves the scene alone.
        if (!pgo->IsTemplate()) go->SetSceneInternal(pgo->scene());
    }
    MarkChanged();
    OnParentChanged();
    // Comes last, when parent, scene and local values are settled.
    go->RefreshLiveState();
}

void Transform::DetachChildren() {
    // Walks a copy, since SetParent erases each child from mChildren.
    auto children = mChildren;
    for (Transform* c : children) c->SetParent(nullptr, true);
}

// TransformDirection ignores scale, so (0,0,1) relative to Self moves one world unit forward at
// any scale.
void Transform::Translate(const Vector3& t, Space relativeTo) {
    if (relativeTo == Space::World)
        SetPosition(position() + t);
    else
        SetPosition(position() + TransformDirection(t));
}

void Transform::Translate(const Vector3& t, const Transform* relativeTo) {
    if (relativeTo)
        SetPosition(position() + relativeTo->TransformDirection(t));
    else
        SetPosition(position() + t);
}

void Transform::Rotate(const Vector3& eulers, Space relativeTo) {
    Quaternion q = Quaternion::Euler(eulers);
    // Multiplying on the right turns about the object's own axes, on the left about the world's.
    if (relativeTo == Space::Self)
        SetLocalRotation(mLocalRotation * q);
    else
        SetRotation(q * rotation());
}

void Transform::Rotate(const Vector3& axis, float angle, Space relativeTo) {
    if (relativeTo == Space::Self)
        SetLocalRotation(mLocalRotation * Quaternion::AngleAxis(angle, axis));
    else
        SetRotation(Quaternion::AngleAxis(angle, axis) * rotation());
}

void Transform::RotateAround(const Vector3& point, const Vector3& axis, float angle) {
    Quaternion q = Quaternion::AngleAxis(angle, axis);
    // Turns the offset from the pivot: pivot (1,0,0), position (2,0,0) and 180 degrees about Y
    // give (0,0,0).
    SetPosition(point + q * (position() - point));
    SetRotation(q * rotation());
}

void Transform::LookAt(const Transform* target, const Vector3& worldUp) {
    if (target) LookAt(target->position(), worldUp);
}

void Transform::LookAt(const Vector3& worldPosition, const Vector3& worldUp) {
    Vector3 dir = worldPosition - position();
    // Closer than 1e-6 units there is no usable direction, so the rotation stays.
    if (dir.SqrMagnitude() < 1e-12f) return;
    SetRotation(Quaternion::LookRotation(dir, worldUp));
}

}  // namespace engine
