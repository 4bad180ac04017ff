#pragma once
// The physics scene: settings, queries and the fixed step.
//
// Each fixed step (the frame loop's FixedStep hook, after the fixed-update callbacks):
//  1. non-kinematic rigid bodies integrate gravity, forces and velocity and move their transforms;
//  2. every live collider's world shape is taken from its transform (kinematic bodies and static colliders
//     are wherever scripts put them);
//  3. overlapping pairs are found (sweep along the axis where the colliders are most spread out) among
//     pairs where at least one side has a rigid body or is a character controller, whose layers collide
//     and which do not belong to the same body;
//  4. solid pairs with a moving (non-kinematic) body are pushed apart along the least-penetration
//     direction and lose their closing velocity;
//  5. callbacks: exits of pairs that parted, then enters of new pairs, then stays of pairs that were
//     already touching, each in a fixed order. A pair with a trigger side gets OnTriggerEnter/Stay/Exit,
//     a solid pair with a moving body OnCollisionEnter/Stay/Exit. They go to the live scripts on each
//     collider's object and, when different, on its rigid body's object.
// A collider that stops being live (disabled, its object deactivated or destroyed) leaves its pairs
// without an exit callback, and no callback names it afterwards, also within the same step; when it comes
// back while still overlapping it gets a fresh enter.
#include <vector>

#include "engine/math/Quaternion.h"
#include "engine/math/Ray.h"
#include "engine/math/Vector3.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

class Physics {
public:
    static constexpr int IgnoreRaycastLayer = 1 << 2;
    static constexpr int DefaultRaycastLayers = ~IgnoreRaycastLayer;
    static constexpr int AllLayers = ~0;

    static Vector3 gravity();
    static void SetGravity(const Vector3& g);
    // Whether queries see triggers when they say UseGlobal (default true).
    static bool queriesHitTriggers();
    static void SetQueriesHitTriggers(bool value);

    // Casts ignore colliders that contain the start; hits are the nearest one (or all, nearest first).
    static bool Raycast(const Vector3& origin, const Vector3& direction, float maxDistance = Maths::Infinity,
                        int layerMask = DefaultRaycastLayers,
                        QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal);
    static bool Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hitInfo,
                        float maxDistance = Maths::Infinity, int layerMask = DefaultRaycastLayers,
                        QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal);
    static bool Raycast(const Ray& ray, float maxDistance = Maths::Infinity, int layerMask = DefaultRaycastLayers,
                        QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal);
    static bool Raycast(const Ray& ray, RaycastHit& hitInfo, float maxDistance = Maths::Infinity,
                        int layerMask = DefaultRaycastLayers,
                        QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal);
    static std::vector<RaycastHit> RaycastAll(const Ray& ray, float maxDistance = Maths::Infinity,
                                              int layerMask = DefaultRaycastLayers,
                                              QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal);

    static bool SphereCast(const Vector3& origin, float radius, const Vector3& direction, RaycastHit& hitInfo,
                           float maxDistance = Maths::Infinity, int layerMask = DefaultRaycastLayers,
                           QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal);
    static bool SphereCast(const Ray& ray, float radius, RaycastHit& hitInfo, float maxDistance = Maths::Infinity,
                           int layerMask = DefaultRaycastLayers,
                           QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal);
    static std::vector<RaycastHit> SphereCastAll(const Ray& ray, float radius, float maxDistance = Maths::Infinity,
                                                 int layerMask = DefaultRaycastLayers,
                                                 QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal);

    // Live colliders touching the volume, in registration order. The pointers are for this call only.
    static std::vector<Collider*> OverlapSphere(const Vector3& position, float radius, int layerMask = AllLayers,
                                                QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal);
    static bool CheckSphere(const Vector3& position, float radius, int layerMask = DefaultRaycastLayers,
                            QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal);
    static std::vector<Collider*> OverlapBox(const Vector3& center, const Vector3& halfExtents,
                                             const Quaternion& orientation = Quaternion::Identity(),
                                             int layerMask = AllLayers,
                                             QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal);
    static bool CheckBox(const Vector3& center, const Vector3& halfExtents,
                         const Quaternion& orientation = Quaternion::Identity(), int layerMask = DefaultRaycastLayers,
                         QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal);
    static std::vector<Collider*> OverlapCapsule(const Vector3& point0, const Vector3& point1, float radius,
                                                 int layerMask = AllLayers,
                                                 QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal);
    static bool CheckCapsule(const Vector3& start, const Vector3& end, float radius,
                             int layerMask = DefaultRaycastLayers,
                             QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal);

    // Layer pairs that never touch (contacts and character moves). All pairs collide at first.
    static void IgnoreLayerCollision(int layer1, int layer2, bool ignore = true);
    static bool GetIgnoreLayerCollision(int layer1, int layer2);

    // Runs one physics step now (the frame loop does this at every fixed step).
    static void Simulate(float step);
    // Number of live colliders and rigid bodies (diagnostics and tests).
    static int colliderCount();
    static int rigidbodyCount();
};

}  // namespace engine
