#pragma once
// A body the physics step moves: gravity, velocity, forces and impulses, unless it is kinematic (then its
// transform moves it and it only carries its colliders into contacts).
#include "engine/core/Component.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace engine {

enum class ForceMode {
    Force,           // mass-scaled, applied over the next step
    Acceleration,    // not mass-scaled, applied over the next step
    Impulse,         // mass-scaled change of velocity now
    VelocityChange,  // change of velocity now
};

class Rigidbody : public Component {
public:
    Rigidbody() = default;
    Rigidbody(const Rigidbody& other);

    float mass() const { return mMass; }
    // Non-positive or non-finite masses are logged and ignored.
    void SetMass(float mass);
    float drag() const { return mDrag; }
    void SetDrag(float drag);
    float angularDrag() const { return mAngularDrag; }
    void SetAngularDrag(float drag) { mAngularDrag = drag; }
    bool useGravity() const { return mUseGravity; }
    void SetUseGravity(bool value) { mUseGravity = value; }
    bool isKinematic() const { return mIsKinematic; }
    void SetIsKinematic(bool value) { mIsKinematic = value; }
    bool detectCollisions() const { return mDetectCollisions; }
    void SetDetectCollisions(bool value) { mDetectCollisions = value; }
    bool freezeRotation() const { return mFreezeRotation; }
    void SetFreezeRotation(bool value) { mFreezeRotation = value; }

    Vector3 velocity() const { return mVelocity; }
    void SetVelocity(const Vector3& v);
    // Kept for scripts that read it; the step does not turn bodies.
    Vector3 angularVelocity() const { return mAngularVelocity; }
    void SetAngularVelocity(const Vector3& v) { mAngularVelocity = v; }

    // The transform's world position and rotation.
    Vector3 position() const;
    void SetPosition(const Vector3& p);
    Quaternion rotation() const;
    void SetRotation(const Quaternion& q);
    void MovePosition(const Vector3& p) { SetPosition(p); }
    void MoveRotation(const Quaternion& q) { SetRotation(q); }

    // Non-finite forces are logged and ignored. Kinematic bodies keep the velocity change but do not move by it.
    void AddForce(const Vector3& force, ForceMode mode = ForceMode::Force);
    void AddForce(float x, float y, float z, ForceMode mode = ForceMode::Force) { AddForce(Vector3(x, y, z), mode); }
    // In the body's own axes.
    void AddRelativeForce(const Vector3& force, ForceMode mode = ForceMode::Force);

    // Engine internals.
    int registryIndex() const { return mRegistryIndex; }
    void SetRegistryIndex(int index) { mRegistryIndex = index; }
    // Applies the accumulated forces and gravity for one step and moves the transform.
    void Integrate(float dt, const Vector3& gravity);

protected:
    void InternalEnable() override;
    void InternalDisable(bool ownerDeactivated) override;
    void InternalDestroy() override;

private:
    float mMass = 1.0f;
    float mDrag = 0.0f;
    float mAngularDrag = 0.05f;
    bool mUseGravity = true;
    bool mIsKinematic = false;
    bool mDetectCollisions = true;
    bool mFreezeRotation = false;
    Vector3 mVelocity;
    Vector3 mAngularVelocity;
    Vector3 mAcceleration;  // accumulated for the next step
    int mRegistryIndex = -1;
};

}  // namespace engine
