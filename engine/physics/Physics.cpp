/*
 * Answers ray, sphere-cast and overlap queries against the live colliders, and passes settings and
 * stepping on to the shared physics world. Public queries check their input and then take one of
 * two paths: CastAll gathers hits sorted by distance, while the overlap helpers test a probe shape
 * against each candidate. Both paths walk the colliders through ForEachQueryable, which applies
 * the trigger rule and the layer mask before the exact shape test. A query with refused input
 * returns false or an empty list, and hitInfo is written only on a hit.
 */
#include "engine/physics/Physics.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"
#include "engine/core/GameObject.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

namespace {
using physics_detail::World;
using physics_detail::WorldShape;

bool Finite(const Vector3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// UseGlobal leaves the switch and reads the world's flag at call time, so changing the flag
// affects the next query.
bool SeesTriggers(QueryTriggerInteraction q) {
    switch (q) {
        case QueryTriggerInteraction::Ignore: return false;
        case QueryTriggerInteraction::Collide: return true;
        case QueryTriggerInteraction::UseGlobal: break;
    }
    return World::Get().queriesHitTriggers;
}

// Calls f(collider, shape) for every live collider the mask and the trigger rule let a query see and
// whose box may meet `near` (null: wherever it is), in registry order.
template <class F>
void ForEachQueryable(const Bounds* near, int layerMask, QueryTriggerInteraction q, F&& f) {
    const bool triggers = SeesTriggers(q);
    World::Get().ForEachNear(near, [&](Collider* c, const WorldShape& shape) {
        // Returning true means "skip this one and go on"; only f can end the walk early.
        if (c->isTrigger() && !triggers) return true;
        GameObject* go = c->gameObjectOrNull();
        // Mask 5 (binary 101) sees layers 0 and 2. An object whose layer is outside 0..31 is seen
        // by no mask, as Contains is false for it.
        if (go == nullptr || !LayerMask(layerMask).Contains(go->layer())) return true;
        return f(c, shape);
    });
}

// Non-finite vectors and a NaN length are logged, while a zero direction or a negative length is a
// quiet miss. An infinite length is allowed.
bool ValidCast(const Vector3& origin, const Vector3& direction, float maxDistance, const char* what) {
    if (!Finite(origin) || !Finite(direction) || std::isnan(maxDistance)) {
        Debug::LogError(std::string(what) + ": origin and direction must be finite");
        return false;
    }
    // Tests the normalised direction because that is what CastAll uses; a vector that normalises
    // to zero would give it nowhere to go.
    return direction.Normalized() != Vector3::Zero() && maxDistance >= 0.0f;
}

bool ValidRadius(float radius, const char* what) {
    if (std::isfinite(radius) && radius >= 0.0f) return true;
    Debug::LogError(std::string(what) + ": the radius must be a finite value of 0 or more");
    return false;
}

std::vector<RaycastHit> CastAll(const Vector3& origin, const Vector3& direction, float radius, float maxDistance,
                                int layerMask, QueryTriggerInteraction q, bool sphere) {
    std::vector<RaycastHit> hits;
    // Normalising makes distances world units: direction (0, 0, 5) with length 10 reaches 10
    // units, not 50.
    const Vector3 dir = direction.Normalized();
    // A cast of finite length only reaches shapes whose boxes meet the box around its path; the box is
    // widened a little so rounding in the hit tests can never leave out a shape they hit.
    Bounds path;
    // An infinite cast has no end point to put in a box, so it passes null below and every
    // collider is considered.
    const bool bounded = std::isfinite(maxDistance);
    if (bounded) {
        path = Bounds(origin, Vector3::Zero());
        path.Encapsulate(origin + dir * maxDistance);
        // Rounding error grows with the size of the coordinates, so the margin does too: origin
        // (100, 0, 0), length 50 and radius 1 give a scale of 152, hence 0.152 on top of the
        // sphere's diameter of 2.
        const float scale = std::fabs(origin.x) + std::fabs(origin.y) + std::fabs(origin.z) + maxDistance + radius + 1.0f;
        path.Expand(2.0f * radius + 1e-3f * scale);
    }
    ForEachQueryable(bounded ? &path : nullptr, layerMask, q, [&](Collider* c, const WorldShape& s) {
        float distance;
        Vector3 normal, point;
        if (sphere) {
            // The touch point of a sphere lies off the line of its centre, so the test supplies
            // it; for a ray it follows from the distance.
            if (physics_detail::SphereCastShape(s, origin, radius, dir, maxDistance, distance, normal, point))
                hits.emplace_back(c, point, normal, distance);
        } else if (physics_detail::RayShape(s, origin, dir, maxDistance, distance, normal)) {
            hits.emplace_back(c, origin + dir * distance, normal, distance);
        }
        // The walk goes on after a hit, because registry order says nothing about which collider
        // is nearest.
        return true;
    });
    // A stable sort keeps hits at equal distance in registry order, so the choice of the first hit
    // does not vary between equal calls.
    std::stable_sort(hits.begin(), hits.end(),
                     [](const RaycastHit& a, const RaycastHit& b) { return a.distance() < b.distance(); });
    return hits;
}

// Calls f(collider) for every collider the query sees that touches the probe; f returns false to stop.
template <class F>
void ForEachOverlap(const WorldShape& probe, int layerMask, QueryTriggerInteraction q, F&& f) {
    const Bounds box = probe.Aabb();
    ForEachQueryable(&box, layerMask, q, [&](Collider* c, const WorldShape& s) {
        // The walk only promises boxes that may meet, so the boxes are compared here before the
        // exact overlap test.
        if (!s.Aabb().Intersects(box)) return true;
        if (!physics_detail::Overlap(probe, s).hit) return true;
        return f(c);
    });
}

// The result is in registry order, not sorted by distance.
std::vector<Collider*> OverlapShape(const WorldShape& probe, int layerMask, QueryTriggerInteraction q) {
    std::vector<Collider*> out;
    ForEachOverlap(probe, layerMask, q, [&](Collider* c) {
        out.push_back(c);
        return true;
    });
    return out;
}

bool AnyOverlap(const WorldShape& probe, int layerMask, QueryTriggerInteraction q) {
    bool found = false;
    ForEachOverlap(probe, layerMask, q, [&](Collider*) {
        found = true;
        // One touching collider settles the answer, so false ends the walk.
        return false;
    });
    return found;
}
}  // namespace

Vector3 Physics::gravity() { return World::Get().gravity; }

void Physics::SetGravity(const Vector3& g) {
    // A NaN or infinite gravity is refused and the previous value stays.
    if (!Finite(g)) {
        Debug::LogError("Physics.gravity must be finite");
        return;
    }
    World::Get().gravity = g;
}

bool Physics::queriesHitTriggers() { return World::Get().queriesHitTriggers; }
void Physics::SetQueriesHitTriggers(bool value) { World::Get().queriesHitTriggers = value; }

bool Physics::Raycast(const Vector3& origin, const Vector3& direction, float maxDistance, int layerMask,
                      QueryTriggerInteraction q) {
    RaycastHit hit;
    return Raycast(origin, direction, hit, maxDistance, layerMask, q);
}

bool Physics::Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hitInfo, float maxDistance,
                      int layerMask, QueryTriggerInteraction q) {
    if (!ValidCast(origin, direction, maxDistance, "Physics.Raycast")) return false;
    auto hits = CastAll(origin, direction, 0.0f, maxDistance, layerMask, q, false);
    if (hits.empty()) return false;
    // The hits are sorted, so the front one is the nearest.
    hitInfo = hits.front();
    return true;
}

bool Physics::Raycast(const Ray& ray, float maxDistance, int layerMask, QueryTriggerInteraction q) {
    return Raycast(ray.origin, ray.direction, maxDistance, layerMask, q);
}

bool Physics::Raycast(const Ray& ray, RaycastHit& hitInfo, float maxDistance, int layerMask,
                      QueryTriggerInteraction q) {
    return Raycast(ray.origin, ray.direction, hitInfo, maxDistance, layerMask, q);
}

std::vector<RaycastHit> Physics::RaycastAll(const Ray& ray, float maxDistance, int layerMask,
                                            QueryTriggerInteraction q) {
    if (!ValidCast(ray.origin, ray.direction, maxDistance, "Physics.RaycastAll")) return {};
    return CastAll(ray.origin, ray.direction, 0.0f, maxDistance, layerMask, q, false);
}

bool Physics::SphereCast(const Vector3& origin, float radius, const Vector3& direction, RaycastHit& hitInfo,
                         float maxDistance, int layerMask, QueryTriggerInteraction q) {
    // The checks run in this order and stop at the first failure, so one bad call logs at most one
    // error.
    if (!ValidCast(origin, direction, maxDistance, "Physics.SphereCast") || !ValidRadius(radius, "Physics.SphereCast"))
        return false;
    // The last argument selects the sphere test, which is used even when the radius is 0.
    auto hits = CastAll(origin, direction, radius, maxDistance, layerMask, q, true);
    if (hits.empty()) return false;
    hitInfo = hits.front();
    return true;
}

bool Physics::SphereCast(const Ray& ray, float radius, RaycastHit& hitInfo, float maxDistance, int layerMask,
                         QueryTriggerInteraction q) {
    return SphereCast(ray.origin, radius, ray.direction, hitInfo, maxDistance, layerMask, q);
}

std::vector<RaycastHit> Physics::SphereCastAll(const Ray& ray, float radius, float maxDistance, int layerMask,
                                               QueryTriggerInteraction q) {
    if (!ValidCast(ray.origin, ray.direction, maxDistance, "Physics.SphereCastAll") ||
        !ValidRadius(radius, "Physics.SphereCastAll"))
        return {};
    return CastAll(ray.origin, ray.direction, radius, maxDistance, layerMask, q, true);
}

std::vector<Collider*> Physics::OverlapSphere(const Vector3& position, float radius, int layerMask,
                                              QueryTriggerInteraction q) {
    if (!Finite(position) || !ValidRadius(radius, "Physics.OverlapSphere")) return {};
    return OverlapShape(WorldShape::Sphere(position, radius), layerMask, q);
}

bool Physics::CheckSphere(const Vector3& position, float radius, int layerMask, QueryTriggerInteraction q) {
    if (!Finite(position) || !ValidRadius(radius, "Physics.CheckSphere")) return false;
    // Uses the same probe and filters as OverlapSphere, so the two agree on whether anything is
    // touched.
    return AnyOverlap(WorldShape::Sphere(position, radius), layerMask, q);
}

std::vector<Collider*> Physics::OverlapBox(const Vector3& center, const Vector3& halfExtents,
                                           const Quaternion& orientation, int layerMask, QueryTriggerInteraction q) {
    if (!Finite(center) || !Finite(halfExtents)) {
        Debug::LogError("Physics.OverlapBox: centre and size must be finite");
        return {};
    }
    // Half extents are passed on unchanged: (1, 1, 1) covers a cube with edges of 2.
    return OverlapShape(WorldShape::Box(center, orientation, halfExtents), layerMask, q);
}

bool Physics::CheckBox(const Vector3& center, const Vector3& halfExtents, const Quaternion& orientation,
                       int layerMask, QueryTriggerInteraction q) {
    if (!Finite(center) || !Finite(halfExtents)) {
        Debug::LogError("Physics.CheckBox: centre and size must be finite");
        return false;
    }
    return AnyOverlap(WorldShape::Box(center, orientation, halfExtents), layerMask, q);
}

std::vector<Collider*> Physics::OverlapCapsule(const Vector3& point0, const Vector3& point1, float radius,
                                               int layerMask, QueryTriggerInteraction q) {
    if (!Finite(point0) || !Finite(point1) || !ValidRadius(radius, "Physics.OverlapCapsule")) return {};
    // The two points are the centres of the caps, not the tips: points 1 apart with radius 0.5
    // make a capsule 2 long.
    return OverlapShape(WorldShape::Capsule(point0, point1, radius), layerMask, q);
}

bool Physics::CheckCapsule(const Vector3& start, const Vector3& end, float radius, int layerMask,
                           QueryTriggerInteraction q) {
    if (!Finite(start) || !Finite(end) || !ValidRadius(radius, "Physics.CheckCapsule")) return false;
    return AnyOverlap(WorldShape::Capsule(start, end, radius), layerMask, q);
}

void Physics::IgnoreLayerCollision(int layer1, int layer2, bool ignore) {
    World::Get().SetIgnoreLayers(layer1, layer2, ignore);
}

// The world answers the opposite question, whether the layers collide, hence the negation.
bool Physics::GetIgnoreLayerCollision(int layer1, int layer2) { return !World::Get().LayersCollide(layer1, layer2); }

void Physics::Simulate(float step) {
    // Written as !(step > 0) so that NaN fails as well, since every comparison with NaN is false;
    // infinity needs its own test.
    if (!(step > 0.0f) || !std::isfinite(step)) {
        Debug::LogError("Physics.Simulate: the step must be a finite value above 0");
        return;
    }
    World::Get().Step(step);
}

int Physics::colliderCount() { return static_cast<int>(World::Get().colliders().size()); }
int Physics::rigidbodyCount() { return static_cast<int>(World::Get().bodies().size()); }

}  // namespace engine
