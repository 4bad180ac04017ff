#include "engine/physics/CharacterController.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"
#include "engine/core/GameObject.h"
#include "engine/core/ScriptBehaviour.h"
#include "engine/core/Time.h"
#include "engine/physics/Collision.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

namespace {
struct Candidate {
    Ref<Collider> collider;
    physics_detail::WorldShape shape;
};
struct MoveContact {
    Ref<Collider> collider;
    Vector3 point;
    Vector3 normal;
};

// Moves `shape` from `offset` by `motion` in steps no longer than half the radius and pushes it out of
// whatever it then overlaps; the push keeps the motion along a surface, so the capsule slides. Returns
// the offset reached; the sides touched and the colliders met are added to `flags` and `touches`.
Vector3 Slide(const physics_detail::WorldShape& shape, Vector3 offset, const Vector3& motion,
              const std::vector<Candidate>& candidates, float cosLimit, int& flags, std::vector<MoveContact>& touches) {
    const float stepLength = std::max(shape.radius * 0.5f, 0.01f);
    const int steps = std::clamp(static_cast<int>(std::ceil(motion.Magnitude() / stepLength)), 1, 64);
    for (int s = 0; s < steps; ++s) {
        offset += motion / static_cast<float>(steps);
        for (int iteration = 0; iteration < 4; ++iteration) {
            bool pushed = false;
            for (const Candidate& cand : candidates) {
                physics_detail::Penetration pen = physics_detail::Overlap(shape.Translated(offset), cand.shape);
                if (!pen.hit || pen.depth <= 1e-5f) continue;
                offset += pen.normal * pen.depth;
                pushed = true;
                if (pen.normal.y >= cosLimit) flags |= CollisionFlags_Below;
                else if (pen.normal.y <= -cosLimit) flags |= CollisionFlags_Above;
                else flags |= CollisionFlags_Sides;
                bool seen = std::any_of(touches.begin(), touches.end(),
                                        [&](const MoveContact& h) { return h.collider == cand.collider; });
                if (!seen) touches.push_back({cand.collider, pen.point, pen.normal});
            }
            if (!pushed) break;
        }
    }
    return offset;
}

// The nearest candidate a sphere meets going from `origin` along `dir` (unit) within `maxDistance`.
// The sphere is cast a hair thinner than it is, so surfaces it rests against are found too.
constexpr float kCastSkin = 1e-3f;
struct CastHit {
    const Candidate* candidate = nullptr;
    float distance = 0.0f;
    Vector3 point;
    Vector3 normal;
};
CastHit CastSphere(const Vector3& origin, float radius, const Vector3& dir, float maxDistance,
                   const std::vector<Candidate>& candidates) {
    CastHit best;
    best.distance = maxDistance;
    const float r = std::max(radius - kCastSkin, 0.0f);
    for (const Candidate& cand : candidates) {
        float d = 0.0f;
        Vector3 n, pt;
        if (!physics_detail::SphereCastShape(cand.shape, origin, r, dir, maxDistance, d, n, pt)) continue;
        if (best.candidate != nullptr && d >= best.distance) continue;
        best = {&cand, d, pt, n};
    }
    return best;
}

// A climb over a step: lift by up to the step offset, move across, then settle onto what lies below.
struct StepResult {
    bool taken = false;
    Vector3 offset;
    int flags = CollisionFlags_None;
    std::vector<MoveContact> touches;
};
StepResult TryStep(const physics_detail::WorldShape& shape, const Vector3& motion, float stepOffset, float cosLimit,
                   const std::vector<Candidate>& candidates) {
    StepResult out;
    const Vector3 up = Vector3::Up();
    const Vector3 across(motion.x, 0.0f, motion.z);
    const Vector3& low = shape.a.y <= shape.b.y ? shape.a : shape.b;
    const Vector3& high = shape.a.y <= shape.b.y ? shape.b : shape.a;
    const float feet = low.y - shape.radius;

    // Up, as far as the ceiling lets it.
    const CastHit ceiling = CastSphere(high, shape.radius, up, stepOffset, candidates);
    const float lift = ceiling.candidate != nullptr ? std::max(0.0f, ceiling.distance - kCastSkin) : stepOffset;
    if (lift <= kCastSkin) return out;

    // Across.
    Vector3 offset = Slide(shape, up * lift, across, candidates, cosLimit, out.flags, out.touches);

    // Down onto the step (or back to where the plain move would have gone).
    const float drop = lift + std::max(0.0f, -motion.y);
    const CastHit ground = CastSphere(low + offset, shape.radius, -up, drop + kCastSkin, candidates);
    if (ground.candidate == nullptr) return out;
    // The step's top must lie below the lifted feet: no higher than the step offset, and with room above.
    if (ground.point.y - feet > lift + 1e-4f) return out;
    // An edge is met at a slant: look at the face just beyond it, from above.
    bool walkable = ground.normal.y >= cosLimit;
    if (!walkable) {
        Vector3 beyond(ground.point.x - (low.x + offset.x), 0.0f, ground.point.z - (low.z + offset.z));
        beyond = beyond.Normalized() * 0.01f;
        float d = 0.0f;
        Vector3 n;
        const Vector3 from = ground.point + beyond + up * (stepOffset + 0.01f);
        walkable = physics_detail::RayShape(ground.candidate->shape, from, -up, stepOffset + 0.05f, d, n) &&
                   n.y >= cosLimit;
    }
    if (!walkable) return out;
    offset -= up * std::max(0.0f, ground.distance - kCastSkin);

    // Where it comes to rest must be clear.
    for (const Candidate& cand : candidates) {
        physics_detail::Penetration pen = physics_detail::Overlap(shape.Translated(offset), cand.shape);
        if (pen.hit && pen.depth > 4.0f * kCastSkin) return out;
    }
    out.taken = true;
    out.offset = offset;
    out.flags |= CollisionFlags_Below;
    const Ref<Collider>& support = ground.candidate->collider;
    if (std::none_of(out.touches.begin(), out.touches.end(), [&](const MoveContact& h) { return h.collider == support; }))
        out.touches.push_back({support, ground.point, ground.normal});
    return out;
}
}  // namespace

void CharacterController::SetRadius(float r) {
    if (physics_detail::ValidLength(r, "CharacterController.radius")) mRadius = r;
}

void CharacterController::SetHeight(float h) {
    if (physics_detail::ValidLength(h, "CharacterController.height")) mHeight = h;
}

void CharacterController::SetStepOffset(float v) {
    if (physics_detail::ValidLength(v, "CharacterController.stepOffset")) mStepOffset = v;
}

physics_detail::WorldShape CharacterController::WorldShape() const {
    return physics_detail::CapsuleOf(transform(), mCenter, mRadius, mHeight, 1);
}

CollisionFlags CharacterController::Move(const Vector3& motion) {
    using physics_detail::World;
    if (IsDestroyed() || !isLive()) {
        Debug::LogWarning("CharacterController.Move called on a controller that is not active");
        return CollisionFlags_None;
    }
    if (!std::isfinite(motion.x) || !std::isfinite(motion.y) || !std::isfinite(motion.z)) {
        Debug::LogError("CharacterController.Move: the motion must be finite");
        return CollisionFlags_None;
    }
    const float length = motion.Magnitude();
    if (length < mMinMoveDistance) {
        mVelocity = Vector3::Zero();
        return mFlags;
    }
    Transform* t = transform();
    const Vector3 start = t->position();
    const physics_detail::WorldShape shape = WorldShape();
    const Vector3 across(motion.x, 0.0f, motion.z);
    // Steps are climbed from the ground, not while rising.
    const bool mayStep = mStepOffset > 0.0f && isGrounded() && motion.y <= 0.0f && across.SqrMagnitude() > 1e-10f;

    // What the move can reach.
    std::vector<Candidate> candidates;
    if (mDetectCollisions) {
        Bounds sweep = shape.Aabb();
        sweep.Encapsulate(shape.Translated(motion).Aabb());
        if (mayStep) sweep.Encapsulate(shape.Translated(motion + Vector3::Up() * mStepOffset).Aabb());
        sweep.Expand(0.1f);
        const int ownLayer = gameObject()->layer();
        World& world = World::Get();
        world.ForEachNear(&sweep, [&](Collider* c, const physics_detail::WorldShape& s) {
            if (c == this || c->isTrigger()) return true;
            GameObject* go = c->gameObjectOrNull();
            if (go == nullptr || !world.LayersCollide(ownLayer, go->layer())) return true;
            if (Rigidbody* rb = physics_detail::BodyOf(c); rb != nullptr && !rb->detectCollisions()) return true;
            if (!s.Aabb().Intersects(sweep)) return true;
            candidates.push_back({c, s});
            return true;
        });
    }

    const float cosLimit = std::cos(mSlopeLimit * Maths::Deg2Rad);
    int flags = CollisionFlags_None;
    std::vector<MoveContact> touches;
    Vector3 offset = Slide(shape, Vector3::Zero(), motion, candidates, cosLimit, flags, touches);
    // Held back on the ground: a step no higher than the step offset is climbed instead, when that gets
    // further.
    if (mayStep && !candidates.empty()) {
        const Vector3 dir = across.Normalized();
        const float reached = Vector3::Dot(offset, dir);
        if (reached < across.Magnitude() - 1e-4f) {
            StepResult step = TryStep(shape, motion, mStepOffset, cosLimit, candidates);
            if (step.taken && Vector3::Dot(step.offset, dir) > reached + 1e-4f) {
                offset = step.offset;
                flags = step.flags;
                touches = std::move(step.touches);
            }
        }
    }
    t->SetPosition(start + offset);
    const float dt = Time::deltaTime();
    mVelocity = dt > 0.0f ? offset / dt : Vector3::Zero();
    mFlags = static_cast<CollisionFlags>(flags);

    const Vector3 direction = motion.Normalized();
    for (const MoveContact& touch : touches) {
        Collider* other = touch.collider.Get();
        if (other == nullptr) continue;
        if (IsDestroyed() || !isLive()) break;
        ControllerColliderHit hit(this, other, touch.point, touch.normal, direction, length);
        GameObject* go = gameObjectOrNull();
        if (go == nullptr) break;
        auto keep = go->shared_from_this();
        std::vector<std::shared_ptr<Component>> comps = go->components();
        for (const auto& comp : comps) {
            auto* script = dynamic_cast<ScriptBehaviour*>(comp.get());
            if (script == nullptr || script->IsDestroyed() || !script->isLive()) continue;
            try {
                script->OnControllerColliderHit(hit);
            } catch (const std::exception& e) {
                Debug::LogException(e, "OnControllerColliderHit of " + script->TypeName() + " on '" + go->name() + "'");
            }
        }
    }
    return mFlags;
}

bool CharacterController::SimpleMove(const Vector3& speed) {
    const float dt = Time::deltaTime();
    if (isGrounded()) mFallSpeed = 0.0f;
    mFallSpeed += physics_detail::World::Get().gravity.y * dt;
    Move(Vector3(speed.x * dt, mFallSpeed * dt, speed.z * dt));
    return isGrounded();
}

}  // namespace engine
