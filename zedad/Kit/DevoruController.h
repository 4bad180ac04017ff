#pragma once
// Third-person character mover for a capsule character: walks or runs toward the camera-relative input
// direction, turns smoothly, jumps and falls under gravity, and drives an animator when there is one.
#include "engine/core/Ref.h"
#include "engine/core/ScriptBehaviour.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/LayerMask.h"
#include "engine/render/Animator.h"

namespace Zedad {

enum class MoveType : int { GROUND = 0, AIR = 1 };

class DevoruController : public engine::ScriptBehaviour {
public:
    bool IsRunning = false;
    float MoveSpeed = 3.0f;
    float RunSpeed = 6.0f;
    float Acceleration = 10.0f;
    float TurnRate = 0.12f;
    float JumpHeight = 1.2f;
    float Gravity = -15.0f;
    float JumpTimeout = 0.0f;
    float FallTimeout = 0.15f;
    bool Grounded = true;
    float GroundedOffset = 0.1f;
    float GroundedRadius = 0.2f;
    engine::LayerMask GroundLayers;

    float _speed = 0.0f;
    float _animationBlend = 0.0f;
    float _targetRotation = 0.0f;
    float _rotationVelocity = 0.0f;
    float _verticalVelocity = 0.0f;
    float _terminalVelocity = 53.0f;
    float _jumpTimeoutDelta = 0.0f;
    float _fallTimeoutDelta = 0.0f;

    int _animIDSpeed = 0;
    int _animIDGrounded = 0;
    int _animIDJump = 0;
    int _animIDFreeFall = 0;
    int _animIDMotionSpeed = 0;

    engine::Ref<engine::Animator> anim;
    bool HadAnim = false;
    engine::Ref<engine::CharacterController> characterController;

    // Set by outside code: a jump request and the move input (x sideways, y forward).
    bool IsJumping = false;
    engine::Vector2 vMove;

    engine::Vector3 targetDirection;
    engine::Vector3 a;  // this frame's displacement
    engine::Vector3 b;
    engine::Vector3 c;

    // The character controller on this object, looked up on first use.
    engine::CharacterController* CharacterController();

    void Start() override;
    void Update() override;

    void InitAnimation();
    void ResetTimer();
    void GroundedCheck();
    void JumpAndGravity();
    void Move();

    static float ClampAngle(float lfAngle, float lfMin, float lfMax);

    // Editor drawing of the ground probe: centre, radius and whether it is grounded.
    struct Probe {
        engine::Vector3 centre;
        float radius = 0.0f;
        bool grounded = false;
    };
    Probe GroundProbe() const;

private:
    engine::Animator* Anim() const { return HadAnim ? anim.Get() : nullptr; }
};

}  // namespace Zedad
