#pragma once
// What contact callbacks and queries hand to scripts. The engine objects in them are weak handles, so a
// copy kept past the callback reads as none once they are destroyed.
#include <vector>

#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

struct ContactPoint {
    ContactPoint() = default;
    ContactPoint(const Vector3& point, const Vector3& normal, Collider* thisCollider, Collider* otherCollider,
                 float separation);

    Vector3 point() const { return mPoint; }
    // Points from the other collider towards this one.
    Vector3 normal() const { return mNormal; }
    Collider* thisCollider() const { return mThis.Get(); }
    Collider* otherCollider() const { return mOther.Get(); }
    // Negative while the shapes overlap.
    float separation() const { return mSeparation; }

private:
    Vector3 mPoint;
    Vector3 mNormal;
    Ref<Collider> mThis;
    Ref<Collider> mOther;
    float mSeparation = 0.0f;
};

// A contact seen from one side: everything describes the other side.
struct Collision {
    Collision() = default;
    Collision(Collider* other, const Vector3& relativeVelocity, std::vector<ContactPoint> contacts,
              const Vector3& impulse = Vector3::Zero());

    Collider* collider() const { return mCollider.Get(); }
    Rigidbody* rigidbody() const { return mRigidbody.Get(); }
    // The other collider's object; the transform is its body's when it has one.
    GameObject* gameObject() const;
    Transform* transform() const;
    // This side's velocity minus the other's, before the contact was resolved.
    Vector3 relativeVelocity() const { return mRelativeVelocity; }
    Vector3 impulse() const { return mImpulse; }
    const std::vector<ContactPoint>& contacts() const { return mContacts; }
    int contactCount() const { return static_cast<int>(mContacts.size()); }
    // Throws std::out_of_range for a bad index.
    const ContactPoint& GetContact(int index) const;

    // Engine internals: fills a collision kept for reuse (its contact list keeps its memory); `contact`
    // may be null for none.
    void Refill(Collider* other, const Vector3& relativeVelocity, const ContactPoint* contact, const Vector3& impulse);

private:
    Ref<Collider> mCollider;
    Ref<Rigidbody> mRigidbody;
    Vector3 mRelativeVelocity;
    Vector3 mImpulse;
    std::vector<ContactPoint> mContacts;
};

// A character controller's move touched a collider.
struct ControllerColliderHit {
    ControllerColliderHit() = default;
    ControllerColliderHit(CharacterController* controller, Collider* collider, const Vector3& point,
                          const Vector3& normal, const Vector3& moveDirection, float moveLength);

    CharacterController* controller() const { return mController.Get(); }
    Collider* collider() const { return mCollider.Get(); }
    Rigidbody* rigidbody() const;
    GameObject* gameObject() const;
    Transform* transform() const;
    Vector3 point() const { return mPoint; }
    Vector3 normal() const { return mNormal; }
    Vector3 moveDirection() const { return mMoveDirection; }
    float moveLength() const { return mMoveLength; }

private:
    Ref<CharacterController> mController;
    Ref<Collider> mCollider;
    Vector3 mPoint;
    Vector3 mNormal;
    Vector3 mMoveDirection;
    float mMoveLength = 0.0f;
};

struct RaycastHit {
    RaycastHit() = default;
    RaycastHit(Collider* collider, const Vector3& point, const Vector3& normal, float distance);

    Collider* collider() const { return mCollider.Get(); }
    Rigidbody* rigidbody() const;
    Transform* transform() const;
    Vector3 point() const { return mPoint; }
    Vector3 normal() const { return mNormal; }
    float distance() const { return mDistance; }

private:
    Ref<Collider> mCollider;
    Vector3 mPoint;
    Vector3 mNormal;
    float mDistance = 0.0f;
};

}  // namespace engine
