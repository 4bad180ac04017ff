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
}  // namespace

void CharacterController::SetRadius(float r) {
    if (!std::isfinite(r) || r < 0.0f) {
        Debug::LogError("CharacterController.radius must be a finite value of 0 or more");
        return;
    }
    mRadius = r;
}

void CharacterController::SetHeight(float h) {
    if (!std::isfinite(h) || h < 0.0f) {
        Debug::LogError("CharacterController.height must be a finite value of 0 or more");
        return;
    }
    mHeight = h;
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

    // What the move can reach.
    std::vector<Candidate> candidates;
    if (mDetectCollisions) {
        Bounds sweep = shape.Aabb();
        sweep.Encapsulate(shape.Translated(motion).Aabb());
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

    // Move in steps no longer than half the radius and push out of whatever the capsule then overlaps;
    // the push keeps the motion along a surface, so the capsule slides.
    const float stepLength = std::max(shape.radius * 0.5f, 0.01f);
    const int steps = std::clamp(static_cast<int>(std::ceil(length / stepLength)), 1, 64);
    const float cosLimit = std::cos(mSlopeLimit * Maths::Deg2Rad);
    int flags = CollisionFlags_None;
    std::vector<MoveContact> touches;
    Vector3 offset;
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
