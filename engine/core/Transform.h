#pragma once
// Position, rotation and scale of a scene object, and its place in the hierarchy.
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace engine {

enum class Space { World, Self };

class Transform : public Component {
public:
    Transform() = default;
    Transform(const Transform& other);

    // World space.
    Vector3 position() const;
    void SetPosition(const Vector3& p);
    Quaternion rotation() const;
    void SetRotation(const Quaternion& q);
    Vector3 eulerAngles() const { return rotation().EulerAngles(); }
    void SetEulerAngles(const Vector3& e) { SetRotation(Quaternion::Euler(e)); }
    // World scale as the product of the local scales (skew ignored).
    Vector3 lossyScale() const;

    // Parent space.
    const Vector3& localPosition() const { return mLocalPosition; }
    void SetLocalPosition(const Vector3& p);
    const Quaternion& localRotation() const { return mLocalRotation; }
    void SetLocalRotation(const Quaternion& q);
    Vector3 localEulerAngles() const { return mLocalRotation.EulerAngles(); }
    void SetLocalEulerAngles(const Vector3& e) { SetLocalRotation(Quaternion::Euler(e)); }
    const Vector3& localScale() const { return mLocalScale; }
    void SetLocalScale(const Vector3& s);

    Vector3 right() const { return rotation() * Vector3::Right(); }
    Vector3 up() const { return rotation() * Vector3::Up(); }
    Vector3 forward() const { return rotation() * Vector3::Forward(); }
    void SetRight(const Vector3& v) { SetRotation(Quaternion::FromToRotation(Vector3::Right(), v)); }
    void SetUp(const Vector3& v) { SetRotation(Quaternion::FromToRotation(Vector3::Up(), v)); }
    void SetForward(const Vector3& v) { SetRotation(Quaternion::LookRotation(v)); }

    // Hierarchy.
    Transform* parent() const { return mParent; }
    // Keeps the world position, rotation and scale when `worldPositionStays`.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    Transform* root() const;
    int childCount() const { return static_cast<int>(mChildren.size()); }
    // Throws std::out_of_range for a bad index.
    Transform* GetChild(int index) const;
    const std::vector<Transform*>& children() const { return mChildren; }
    // Direct child by name, or a path "a/b/c" below this transform; null when missing.
    Transform* Find(std::string_view nameOrPath) const;
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();
    void DetachChildren();
    bool IsChildOf(const Transform* parent) const;

    void Translate(const Vector3& translation, Space relativeTo = Space::Self);
    void Translate(float x, float y, float z, Space relativeTo = Space::Self) { Translate(Vector3(x, y, z), relativeTo); }
    void Translate(const Vector3& translation, const Transform* relativeTo);
    void Rotate(const Vector3& eulers, Space relativeTo = Space::Self);
    void Rotate(float x, float y, float z, Space relativeTo = Space::Self) { Rotate(Vector3(x, y, z), relativeTo); }
    void Rotate(const Vector3& axis, float angle, Space relativeTo = Space::Self);
    void RotateAround(const Vector3& point, const Vector3& axis, float angle);
    void LookAt(const Transform* target, const Vector3& worldUp = Vector3::Up());
    void LookAt(const Vector3& worldPosition, const Vector3& worldUp = Vector3::Up());

    Vector3 TransformPoint(const Vector3& p) const;
    Vector3 InverseTransformPoint(const Vector3& p) const;
    Vector3 TransformDirection(const Vector3& d) const { return rotation() * d; }
    Vector3 InverseTransformDirection(const Vector3& d) const;
    Vector3 TransformVector(const Vector3& v) const;
    Vector3 InverseTransformVector(const Vector3& v) const;

    bool hasChanged() const { return mHasChanged; }
    void SetHasChanged(bool v) { mHasChanged = v; }

    // Engine internals: watchers are caches of world-space values (the physics shapes of colliders that
    // do not move by themselves). A transform counts the watchers on its own object and below it, and
    // when a watched transform changes (its local values or its parent) the watch hook hears of it, so
    // the caches under it are refreshed. Nothing is reported for transforms nobody watches.
    int watchCount() const { return mWatchCount; }
    // Adds `delta` watchers on this transform, counted on every parent up to the root.
    void AddWatch(int delta);
    using WatchHook = void (*)(Transform* changed);
    static void SetWatchHook(WatchHook hook);

protected:
    // Called after the local values change (UI transforms keep their rectangle in step).
    virtual void OnTransformChanged() {}
    virtual void OnParentChanged() {}

private:
    friend class GameObject;
    friend class Instantiator;
    void MarkChanged();
    void NotifyWatchers();
    void RemoveChild(Transform* child);

    Vector3 mLocalPosition;
    Quaternion mLocalRotation = Quaternion::Identity();
    Vector3 mLocalScale = Vector3::One();
    Transform* mParent = nullptr;
    std::vector<Transform*> mChildren;
    int mWatchCount = 0;
    bool mHasChanged = true;
};

}  // namespace engine
