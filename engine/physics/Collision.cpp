/*
 * Builds the records that contact callbacks and queries hand to scripts, and finds the objects
 * behind them. The accessors walk from the collider handle to its body, object or transform when
 * called, and give null where a link is missing. The body in a Collision is the exception: it is
 * looked up when the record is filled, so a later change of parent does not alter it.
 */
#include "engine/physics/Collision.h"

#include <stdexcept>
#include <string>

#include "engine/core/GameObject.h"

namespace engine {

ContactPoint::ContactPoint(const Vector3& point, const Vector3& normal, Collider* thisCollider, Collider* otherCollider,
                           float separation)
    : mPoint(point), mNormal(normal), mThis(thisCollider), mOther(otherCollider), mSeparation(separation) {}

Collision::Collision(Collider* other, const Vector3& relativeVelocity, std::vector<ContactPoint> contacts,
                     const Vector3& impulse)
    : mCollider(other),
      mRigidbody(other != nullptr ? other->attachedRigidbody() : nullptr),
      mRelativeVelocity(relativeVelocity),
      mImpulse(impulse),
      mContacts(std::move(contacts)) {}

// Overwrites every field, because a reused record still holds the previous contact. The list ends
// up with one entry or none.
void Collision::Refill(Collider* other, const Vector3& relativeVelocity, const ContactPoint* contact,
                       const Vector3& impulse) {
    mCollider = other;
    mRigidbody = other != nullptr ? other->attachedRigidbody() : nullptr;
    mRelativeVelocity = relativeVelocity;
    mImpulse = impulse;
    mContacts.clear();
    if (contact != nullptr) mContacts.push_back(*contact);
}

GameObject* Collision::gameObject() const {
    Collider* c = collider();
    return c != nullptr ? c->gameObjectOrNull() : nullptr;
}

Transform* Collision::transform() const {
    GameObject* go = nullptr;
    // The body's object comes first: for a collider on a child of a body this gives the body's
    // transform, while gameObject() still gives the child. Without a body the collider's own
    // object is used.
    if (Rigidbody* rb = rigidbody()) go = rb->gameObjectOrNull();
    if (go == nullptr) go = gameObject();
    return go != nullptr ? go->transform() : nullptr;
}

const ContactPoint& Collision::GetContact(int index) const {
    // Two contacts accept 0 and 1; with no contacts every index throws.
    if (index < 0 || index >= contactCount())
        throw std::out_of_range("Collision.GetContact: index " + std::to_string(index) + " is outside 0.." +
                                std::to_string(contactCount() - 1));
    return mContacts[index];
}

ControllerColliderHit::ControllerColliderHit(CharacterController* controller, Collider* collider, const Vector3& point,
                                             const Vector3& normal, const Vector3& moveDirection, float moveLength)
    : mController(controller),
      mCollider(collider),
      mPoint(point),
      mNormal(normal),
      mMoveDirection(moveDirection),
      mMoveLength(moveLength) {}

// Looks the body up at the time of the call, unlike Collision, which stores it.
Rigidbody* ControllerColliderHit::rigidbody() const {
    Collider* c = collider();
    return c != nullptr ? c->attachedRigidbody() : nullptr;
}

GameObject* ControllerColliderHit::gameObject() const {
    Collider* c = collider();
    return c != nullptr ? c->gameObjectOrNull() : nullptr;
}

Transform* ControllerColliderHit::transform() const {
    GameObject* go = gameObject();
    return go != nullptr ? go->transform() : nullptr;
}

RaycastHit::RaycastHit(Collider* collider, const Vector3& point, const Vector3& normal, float distance)
    : mCollider(collider), mPoint(point), mNormal(normal), mDistance(distance) {}

Rigidbody* RaycastHit::rigidbody() const {
    Collider* c = collider();
    return c != nullptr ? c->attachedRigidbody() : nullptr;
}

// Gives the transform of the collider's own object even when a body on a parent carries it, unlike
// Collision::transform.
Transform* RaycastHit::transform() const {
    Collider* c = collider();
    if (c == nullptr) return nullptr;
    GameObject* go = c->gameObjectOrNull();
    return go != nullptr ? go->transform() : nullptr;
}

}  // namespace engine
