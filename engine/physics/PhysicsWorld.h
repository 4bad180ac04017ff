#pragma once
// The registry of live colliders and bodies and the contact state between steps (engine internal).
#include <cstdint>
#include <map>
#include <unordered_map>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"
#include "engine/physics/PhysicsGeometry.h"

namespace engine {
class Collider;
class Rigidbody;
class Transform;
class GameObject;
}  // namespace engine

namespace engine::physics_detail {

class World {
public:
    // The world, with its frame and reset hooks registered on first use.
    static World& Get();

    void Add(Collider* c);
    void Remove(Collider* c);
    void Add(Rigidbody* rb);
    void Remove(Rigidbody* rb);
    const std::vector<Collider*>& colliders() const { return mColliders; }
    const std::vector<Rigidbody*>& bodies() const { return mBodies; }
    // The live body on exactly this object, or null.
    Rigidbody* BodyOn(const GameObject* go) const;

    bool LayersCollide(int a, int b) const;
    void SetIgnoreLayers(int a, int b, bool ignore);

    void Step(float dt);
    void Reset();

    Vector3 gravity{0.0f, -9.81f, 0.0f};
    bool queriesHitTriggers = true;

private:
    World();
    struct Contact {
        Ref<Collider> a;  // the lower instance id
        Ref<Collider> b;
        bool trigger = false;
    };
    std::vector<Collider*> mColliders;
    std::vector<Rigidbody*> mBodies;
    std::vector<const GameObject*> mBodyOwners;  // parallel to mBodies
    std::unordered_map<const GameObject*, Rigidbody*> mBodyByObject;
    std::map<uint64_t, Contact> mContacts;
    uint32_t mIgnore[32] = {};
};

// A collider that still takes part in physics.
bool IsLive(const Collider* c);
// The live rigid body carrying a collider, or null.
Rigidbody* BodyOf(const Collider* c);
// True for a finite length of 0 or more; otherwise logs "<what> must be a finite value of 0 or more".
bool ValidLength(float v, const char* what);
// A capsule along local `axis` (0..2) of a transform, scaled by its lossy scale.
WorldShape CapsuleOf(const Transform* t, const Vector3& center, float radius, float height, int axis);

}  // namespace engine::physics_detail
