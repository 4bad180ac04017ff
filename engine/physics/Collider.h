#pragma once
// Colliders: the shapes the physics step and the queries see. A collider takes part while it is enabled
// on an active object; the nearest rigid body on its object or a parent carries it.
#include <functional>
#include <optional>

#include "engine/core/Component.h"
#include "engine/math/Bounds.h"
#include "engine/math/Ray.h"
#include "engine/physics/PhysicsGeometry.h"

namespace engine {

class Rigidbody;
struct RaycastHit;

// Whether a query sees trigger colliders: as the global switch says, never, or always.
enum class QueryTriggerInteraction { UseGlobal, Ignore, Collide };

class Collider : public Behaviour {
public:
    bool isTrigger() const { return mIsTrigger; }
    void SetIsTrigger(bool value) { mIsTrigger = value; }

    // The rigid body on this object or the nearest parent with one; null for a static collider.
    Rigidbody* attachedRigidbody() const;
    // World-space box around the shape.
    Bounds bounds() const;
    // Nearest point of the shape to `position` (the position itself when inside).
    Vector3 ClosestPoint(const Vector3& position) const;
    // This collider alone against a ray; a ray starting inside does not hit.
    bool Raycast(const Ray& ray, RaycastHit& hitInfo, float maxDistance) const;

    // The shape in world space from the current transforms (rotation and lossy scale applied).
    virtual physics_detail::WorldShape WorldShape() const = 0;

    virtual bool isCharacterController() const { return false; }
    // Whether the world shape depends on nothing but the transforms and this collider's own settings,
    // so the physics world may keep it until one of them changes.
    virtual bool shapeFollowsTransform() const { return false; }

    // Engine internals: place in the physics registry (-1 when not taking part), and the physics
    // world's record of the collider.
    int registryIndex() const { return mRegistryIndex; }
    void SetRegistryIndex(int index) { mRegistryIndex = index; }
    int physicsSlot() const { return mPhysicsSlot; }
    void SetPhysicsSlot(int slot) { mPhysicsSlot = slot; }

protected:
    Collider() = default;
    // A copy starts outside the registry; it joins when it becomes live.
    Collider(const Collider& other) : Behaviour(other), mIsTrigger(other.mIsTrigger) {}

    void InternalEnable() override;
    void InternalDisable(bool ownerDeactivated) override;
    void InternalDestroy() override;
    // Subclasses call it when a setting of the shape changes.
    void ShapeChanged();

private:
    bool mIsTrigger = false;
    int mRegistryIndex = -1;
    int mPhysicsSlot = -1;
};

class BoxCollider : public Collider {
public:
    const Vector3& center() const { return mCenter; }
    void SetCenter(const Vector3& c) {
        mCenter = c;
        ShapeChanged();
    }
    const Vector3& size() const { return mSize; }
    void SetSize(const Vector3& s) {
        mSize = s;
        ShapeChanged();
    }
    physics_detail::WorldShape WorldShape() const override;
    bool shapeFollowsTransform() const override { return true; }

private:
    Vector3 mCenter;
    Vector3 mSize = Vector3::One();
};

class SphereCollider : public Collider {
public:
    const Vector3& center() const { return mCenter; }
    void SetCenter(const Vector3& c) {
        mCenter = c;
        ShapeChanged();
    }
    float radius() const { return mRadius; }
    // A negative or non-finite radius is logged and ignored.
    void SetRadius(float r);
    physics_detail::WorldShape WorldShape() const override;
    bool shapeFollowsTransform() const override { return true; }

private:
    Vector3 mCenter;
    float mRadius = 0.5f;
};

class CapsuleCollider : public Collider {
public:
    const Vector3& center() const { return mCenter; }
    void SetCenter(const Vector3& c) {
        mCenter = c;
        ShapeChanged();
    }
    float radius() const { return mRadius; }
    void SetRadius(float r);
    // Full height including both caps; a height below twice the radius gives a sphere.
    float height() const { return mHeight; }
    void SetHeight(float h);
    // Axis of the capsule in local space: 0 = x, 1 = y, 2 = z.
    int direction() const { return mDirection; }
    void SetDirection(int axis);
    physics_detail::WorldShape WorldShape() const override;
    bool shapeFollowsTransform() const override { return true; }

private:
    Vector3 mCenter;
    float mRadius = 0.5f;
    float mHeight = 2.0f;
    int mDirection = 1;
};

// Collides as the box of its mesh bounds. The bounds come from SetLocalBounds or, when none were set,
// from the bounds provider (the rendering side installs one that reads the object's mesh); without
// either it is the unit box.
class MeshCollider : public Collider {
public:
    bool convex() const { return mConvex; }
    void SetConvex(bool value) { mConvex = value; }
    // Mesh bounds in local space.
    Bounds localBounds() const;
    void SetLocalBounds(const Bounds& b) {
        mLocalBounds = b;
        ShapeChanged();
    }
    physics_detail::WorldShape WorldShape() const override;
    // Bounds read from the mesh can change without a word, so only set bounds (or the unit box) are kept.
    bool shapeFollowsTransform() const override;

    using BoundsProvider = std::function<std::optional<Bounds>(const GameObject&)>;
    static void SetBoundsProvider(BoundsProvider provider);

private:
    bool mConvex = false;
    std::optional<Bounds> mLocalBounds;
};

}  // namespace engine
