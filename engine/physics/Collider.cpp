/*
 * Turns collider settings and the object's current transform into world-space shapes, and tells
 * the physics world which colliders are live. Bounds, closest point and single-collider raycasts
 * all go through the virtual WorldShape, so they follow the transform at once. Shape setters here
 * store the value first and then call ShapeChanged, so the world finds the new value when it reads
 * the shape again. Mesh colliders share one process-wide bounds provider, asked only when a
 * collider has no bounds of its own.
 */
#include "engine/physics/Collider.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collision.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

namespace {
float MaxAbs(float a, float b) { return std::max(std::fabs(a), std::fabs(b)); }

// The static is built on first use, so a provider can be installed during another file's static
// initialisation. Until then it is an empty std::function, which tests false.
MeshCollider::BoundsProvider& Provider() {
    static MeshCollider::BoundsProvider provider;
    return provider;
}
}  // namespace

// ---- Collider ----

void Collider::InternalEnable() {
    GameObject* go = gameObjectOrNull();
    if (go == nullptr || go->IsTemplate()) return;
    physics_detail::World::Get().Add(this);
}

void Collider::InternalDisable(bool) { physics_detail::World::Get().Remove(this); }

void Collider::InternalDestroy() { physics_detail::World::Get().Remove(this); }

void Collider::ShapeChanged() {
    // A collider outside the registry has index -1 and skips the call, so settings can change
    // before it goes live.
    if (mRegistryIndex >= 0) physics_detail::World::Get().ShapeChanged(this);
}

Rigidbody* Collider::attachedRigidbody() const { return physics_detail::BodyOf(this); }

Bounds Collider::bounds() const { return WorldShape().Aabb(); }

Vector3 Collider::ClosestPoint(const Vector3& position) const { return WorldShape().ClosestPoint(position); }

bool Collider::Raycast(const Ray& ray, RaycastHit& hitInfo, float maxDistance) const {
    // A zero direction gives no line to follow. On a miss hitInfo keeps its old value.
    if (ray.direction == Vector3::Zero()) return false;
    float distance;
    Vector3 normal;
    if (!physics_detail::RayShape(WorldShape(), ray.origin, ray.direction, maxDistance, distance, normal)) return false;
    hitInfo = RaycastHit(const_cast<Collider*>(this), ray.GetPoint(distance), normal, distance);
    return true;
}

// ---- shapes ----

physics_detail::WorldShape BoxCollider::WorldShape() const {
    Transform* t = transform();
    // The size is a full edge length, hence the halving: size 2 under scale 3 gives a half extent
    // of 3.
    Vector3 half = Vector3::Scale(mSize, t->lossyScale()) * 0.5f;
    return physics_detail::WorldShape::Box(t->TransformPoint(mCenter), t->rotation(), half);
}

void SphereCollider::SetRadius(float r) {
    if (!physics_detail::ValidLength(r, "SphereCollider.radius")) return;
    mRadius = r;
    ShapeChanged();
}

physics_detail::WorldShape SphereCollider::WorldShape() const {
    Transform* t = transform();
    Vector3 s = t->lossyScale();
    // A sphere cannot stretch into an ellipsoid, so the largest absolute scale wins: radius 0.5
    // under scale (1, -3, 2) becomes 1.5.
    float scale = std::max(MaxAbs(s.x, s.y), std::fabs(s.z));
    return physics_detail::WorldShape::Sphere(t->TransformPoint(mCenter), mRadius * scale);
}

void CapsuleCollider::SetRadius(float r) {
    if (!physics_detail::ValidLength(r, "CapsuleCollider.radius")) return;
    mRadius = r;
    ShapeChanged();
}

void CapsuleCollider::SetHeight(float h) {
    if (!physics_detail::ValidLength(h, "CapsuleCollider.height")) return;
    mHeight = h;
    ShapeChanged();
}

void CapsuleCollider::SetDirection(int axis) {
    // The axis later indexes vectors in CapsuleOf, so a value outside 0..2 must not be stored.
    if (axis < 0 || axis > 2) {
        Debug::LogError("CapsuleCollider.direction must be 0, 1 or 2 (got " + std::to_string(axis) + ")");
        return;
    }
    mDirection = axis;
    ShapeChanged();
}

namespace physics_detail {
// An upright-along-`axis` capsule of a transform.
bool ValidLength(float v, const char* what) {
    if (std::isfinite(v) && v >= 0.0f) return true;
    Debug::LogError(std::string(what) + " must be a finite value of 0 or more");
    return false;
}

WorldShape CapsuleOf(const Transform* t, const Vector3& center, float radius, float height, int axis) {
    Vector3 s = t->lossyScale();
    // The two axes across the capsule scale its radius; its own axis scales only the height.
    float radial = axis == 0 ? MaxAbs(s.y, s.z) : axis == 1 ? MaxAbs(s.x, s.z) : MaxAbs(s.x, s.y);
    float r = radius * radial;
    float h = height * std::fabs(s[axis]);
    // The height includes both caps, so the radius comes off each half: height 2 and radius 0.5
    // leave 0.5 each way. Height 0.6 would go negative and is clamped to 0, which makes both end
    // points meet.
    float halfSegment = std::max(0.0f, h * 0.5f - r);
    Vector3 local;
    local[axis] = 1.0f;
    Vector3 dir = t->rotation() * local;
    Vector3 c = t->TransformPoint(center);
    return WorldShape::Capsule(c - dir * halfSegment, c + dir * halfSegment, r);
}
}  // namespace physics_detail

physics_detail::WorldShape CapsuleCollider::WorldShape() const {
    return physics_detail::CapsuleOf(transform(), mCenter, mRadius, mHeight, mDirection);
}

Bounds MeshCollider::localBounds() const {
    if (mLocalBounds) return *mLocalBounds;
    if (Provider()) {
        if (GameObject* go = gameObjectOrNull()) {
            // A provider with no answer for this object falls through to the unit box.
            if (auto b = Provider()(*go)) return *b;
        }
    }
    return Bounds(Vector3::Zero(), Vector3::One());
}

physics_detail::WorldShape MeshCollider::WorldShape() const {
    Transform* t = transform();
    Bounds b = localBounds();
    // Extents are already half sizes, so there is no halving as in BoxCollider.
    Vector3 half = Vector3::Scale(b.extents, t->lossyScale());
    return physics_detail::WorldShape::Box(t->TransformPoint(b.center), t->rotation(), half);
}

bool MeshCollider::shapeFollowsTransform() const { return mLocalBounds.has_value() || !Provider(); }

void MeshCollider::SetBoundsProvider(BoundsProvider provider) {
    // The new provider must be in place before the refresh, or the colliders would read the old
    // one again.
    Provider() = std::move(provider);
    // Every mesh collider reads its bounds anew.
    physics_detail::World::Get().RefreshAll();
}

}  // namespace engine
