/*
 * Accumulates forces between physics steps and turns them into motion. AddForce feeds either a
 * pending acceleration or the velocity itself; Integrate consumes the pending part once per step,
 * updates the velocity and then moves the transform. Position and rotation live in the transform
 * alone. Enabling registers the body with the physics world, and disabling or destroying takes it
 * out.
 */
#include "engine/physics/Rigidbody.h"

#include <cmath>

#include "engine/base/Log.h"
#include "engine/core/GameObject.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

namespace {
bool Finite(const Vector3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
}  // namespace

// The pending acceleration and the registry index keep their defaults, so a copy starts with no
// queued force and unregistered.
Rigidbody::Rigidbody(const Rigidbody& other)
    : Component(other),
      mMass(other.mMass),
      mDrag(other.mDrag),
      mAngularDrag(other.mAngularDrag),
      mUseGravity(other.mUseGravity),
      mIsKinematic(other.mIsKinematic),
      mDetectCollisions(other.mDetectCollisions),
      mFreezeRotation(other.mFreezeRotation),
      mVelocity(other.mVelocity),
      mAngularVelocity(other.mAngularVelocity) {}

void Rigidbody::SetMass(float mass) {
    // The negated comparison also rejects NaN. A mass above 0 keeps the divisions in AddForce
    // defined.
    if (!(mass > 0.0f) || !std::isfinite(mass)) {
        Debug::LogError("Rigidbody.mass must be a finite value above 0 (got " + std::to_string(mass) + ")");
        return;
    }
    mMass = mass;
}

void Rigidbody::SetDrag(float drag) {
    if (!(drag >= 0.0f) || !std::isfinite(drag)) {
        Debug::LogError("Rigidbody.drag must be a finite value of 0 or more");
        return;
    }
    mDrag = drag;
}

void Rigidbody::SetVelocity(const Vector3& v) {
    if (!Finite(v)) {
        Debug::LogError("Rigidbody.velocity must be finite");
        return;
    }
    mVelocity = v;
}

Vector3 Rigidbody::position() const { return transform()->position(); }
void Rigidbody::SetPosition(const Vector3& p) { transform()->SetPosition(p); }
Quaternion Rigidbody::rotation() const { return transform()->rotation(); }
void Rigidbody::SetRotation(const Quaternion& q) { transform()->SetRotation(q); }

void Rigidbody::AddForce(const Vector3& force, ForceMode mode) {
    if (!Finite(force)) {
        Debug::LogError("Rigidbody.AddForce: the force must be finite");
        return;
    }
    // With mass 2 and a force of 10, Force queues an acceleration of 5, which adds 0.1 to the
    // velocity over a 0.02 step, while Impulse adds 5 at once.
    switch (mode) {
        case ForceMode::Force: mAcceleration += force / mMass; break;
        case ForceMode::Acceleration: mAcceleration += force; break;
        case ForceMode::Impulse: mVelocity += force / mMass; break;
        case ForceMode::VelocityChange: mVelocity += force; break;
    }
}

void Rigidbody::AddRelativeForce(const Vector3& force, ForceMode mode) { AddForce(rotation() * force, mode); }

void Rigidbody::Integrate(float dt, const Vector3& gravity) {
    Vector3 accel = mAcceleration;
    // Cleared before the kinematic return, so forces do not pile up and burst out when the body
    // stops being kinematic.
    mAcceleration = Vector3::Zero();
    if (mIsKinematic) return;
    if (mUseGravity) accel += gravity;
    mVelocity += accel * dt;
    // Dividing keeps the factor between 0 and 1 for a positive step, so strong drag cannot reverse
    // the motion; drag 2 with a 0.5 step halves the velocity.
    if (mDrag > 0.0f) mVelocity *= 1.0f / (1.0f + mDrag * dt);
    Transform* t = transform();
    t->SetPosition(t->position() + mVelocity * dt);
}

void Rigidbody::InternalEnable() {
    GameObject* go = gameObjectOrNull();
    if (go == nullptr || go->IsTemplate()) return;
    physics_detail::World::Get().Add(this);
}

void Rigidbody::InternalDisable(bool) { physics_detail::World::Get().Remove(this); }
void Rigidbody::InternalDestroy() { physics_detail::World::Get().Remove(this); }

}  // namespace engine
