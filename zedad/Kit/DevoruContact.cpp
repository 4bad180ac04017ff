/*
 * Turns a character controller's hits into horizontal impulses on movable bodies in the chosen
 * layers.
 */
#include "zedad/Kit/DevoruContact.h"

#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"

namespace Zedad {

void DevoruContact::OnControllerColliderHit(const engine::ControllerColliderHit& hit) {
    if (!CanContact) return;
    engine::Collider* collider = hit.collider();
    engine::Rigidbody* body = collider ? collider->attachedRigidbody() : nullptr;
    // A body implies a collider, so the layer test below needs no null check of its own. Kinematic
    // bodies do not respond to forces.
    if (body == nullptr || body->isKinematic()) return;
    if (!ContactLayer.Contains(collider->gameObject()->layer())) return;
    const engine::Vector3 dir = hit.moveDirection();
    if (dir.y < -0.3f) return;  // landing on it from above
    body->AddForce(engine::Vector3(dir.x * Strength, 0.0f, dir.z * Strength), engine::ForceMode::Impulse);
}

}  // namespace Zedad
