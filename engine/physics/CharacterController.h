#pragma once
// A capsule moved by scripts with Move: it slides along the non-trigger colliders it meets instead of
// passing through them, climbs steps up to its step offset while on the ground, tells whether it stands
// on something, and reports every collider it touched to the scripts on its object
// (OnControllerColliderHit). The capsule stands upright along the object's y.
#include "engine/physics/Collider.h"

namespace engine {

enum CollisionFlags : int {
    CollisionFlags_None = 0,
    CollisionFlags_Sides = 1,
    CollisionFlags_Above = 2,
    CollisionFlags_Below = 4,
};

class CharacterController : public Collider {
public:
    const Vector3& center() const { return mCenter; }
    void SetCenter(const Vector3& c) { mCenter = c; }
    float radius() const { return mRadius; }
    void SetRadius(float r);
    float height() const { return mHeight; }
    void SetHeight(float h);
    // Steepest ground, in degrees, that still counts as standing on something.
    float slopeLimit() const { return mSlopeLimit; }
    void SetSlopeLimit(float degrees) { mSlopeLimit = Maths::Clamp(degrees, 0.0f, 180.0f); }
    // Highest step a grounded move climbs (0: none). A step counts when its top is walkable ground no
    // more than this above the feet, there is room above, and climbing gets further than sliding.
    float stepOffset() const { return mStepOffset; }
    // Finite and 0 or more; other values are refused with an error.
    void SetStepOffset(float v);
    float skinWidth() const { return mSkinWidth; }
    void SetSkinWidth(float v) { mSkinWidth = v; }
    // Moves shorter than this do nothing.
    float minMoveDistance() const { return mMinMoveDistance; }
    void SetMinMoveDistance(float v) { mMinMoveDistance = v < 0.0f ? 0.0f : v; }
    bool detectCollisions() const { return mDetectCollisions; }
    void SetDetectCollisions(bool value) { mDetectCollisions = value; }

    // Moves by `motion` (world units), sliding along what it meets. Returns which sides touched something.
    // On a controller that is not live it logs a warning and does nothing.
    CollisionFlags Move(const Vector3& motion);
    // Moves at `speed` (units per second, y ignored) over the frame time with gravity; true when grounded.
    bool SimpleMove(const Vector3& speed);

    // Touched ground in the last move.
    bool isGrounded() const { return (mFlags & CollisionFlags_Below) != 0; }
    CollisionFlags collisionFlags() const { return mFlags; }
    // Distance actually moved by the last move, per second of frame time.
    Vector3 velocity() const { return mVelocity; }

    physics_detail::WorldShape WorldShape() const override;
    bool isCharacterController() const override { return true; }

private:
    Vector3 mCenter;
    float mRadius = 0.5f;
    float mHeight = 2.0f;
    float mSlopeLimit = 45.0f;
    float mStepOffset = 0.3f;
    float mSkinWidth = 0.08f;
    float mMinMoveDistance = 0.001f;
    bool mDetectCollisions = true;
    CollisionFlags mFlags = CollisionFlags_None;
    Vector3 mVelocity;
    float mFallSpeed = 0.0f;  // SimpleMove's gravity
};

}  // namespace engine
