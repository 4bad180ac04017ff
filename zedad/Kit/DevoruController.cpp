/*
 * Each frame runs a fixed chain: the ground test sets Grounded, the jump step turns that into a
 * vertical velocity, and the move step joins it with the horizontal speed into one displacement
 * for the character controller. Outside code steers only through the input vector and the run and
 * jump flags. Start must run first, because it finds the animator, computes its parameter ids and
 * arms the two timers.
 */
#include "zedad/Kit/DevoruController.h"

#include <cmath>
#include <limits>

#include "engine/base/Log.h"
#include "engine/core/Time.h"
#include "engine/math/Maths.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "zedad/Core/Ez.h"

namespace Zedad {

namespace {
// Critically damped turn toward an angle the short way round.
float SmoothDampAngle(float current, float target, float& velocity, float smoothTime, float deltaTime) {
    // Going from 350 to 10 degrees, the target becomes 370, so the turn covers 20 degrees forward
    // instead of 340 back.
    target = current + engine::Maths::DeltaAngle(current, target);
    return engine::Maths::SmoothDamp(current, target, velocity, smoothTime,
                                     std::numeric_limits<float>::infinity(), deltaTime);
}
// Three decimals, halves to even.
float Round3(float v) {
    return static_cast<float>(std::nearbyint(static_cast<double>(v) * 1000.0) / 1000.0);
}
}  // namespace

engine::CharacterController* DevoruController::CharacterController() {
    if (!characterController) characterController = GetComponent<engine::CharacterController>();
    return characterController.Get();
}

void DevoruController::Start() {
    InitAnimation();
    ResetTimer();
}

// The order matters: jumping needs this frame's Grounded, and Move needs the vertical velocity
// that jumping leaves.
void DevoruController::Update() {
    GroundedCheck();
    JumpAndGravity();
    Move();
}

void DevoruController::InitAnimation() {
    anim = GetComponentInChildren<engine::Animator>();
    // Anim() returns null until this is set, so an animator added later is ignored until
    // InitAnimation runs again.
    HadAnim = static_cast<bool>(anim);
    _animIDSpeed = engine::Animator::StringToHash("Speed");
    _animIDGrounded = engine::Animator::StringToHash("Grounded");
    _animIDJump = engine::Animator::StringToHash("Jump");
    _animIDFreeFall = engine::Animator::StringToHash("FreeFall");
    _animIDMotionSpeed = engine::Animator::StringToHash("MotionSpeed");
}

void DevoruController::ResetTimer() {
    _jumpTimeoutDelta = JumpTimeout;
    _fallTimeoutDelta = FallTimeout;
}

DevoruController::Probe DevoruController::GroundProbe() const {
    const engine::Vector3 p = transform()->position();
    return {engine::Vector3(p.x, p.y - GroundedOffset, p.z), GroundedRadius, Grounded};
}

void DevoruController::GroundedCheck() {
    const engine::Vector3 p = transform()->position();
    const engine::Vector3 centre(p.x, p.y + GroundedOffset, p.z);
    // Trigger volumes are ignored, so standing inside one does not count as ground.
    Grounded = engine::Physics::CheckSphere(centre, GroundedRadius, GroundLayers.value,
                                            engine::QueryTriggerInteraction::Ignore);
    if (engine::Animator* an = Anim()) an->SetBool(_animIDGrounded, Grounded);
}

void DevoruController::JumpAndGravity() {
    const float dt = Ez::TimeMod();
    engine::Animator* an = Anim();
    if (Grounded) {
        _fallTimeoutDelta = FallTimeout;
        if (an) {
            an->SetBool(_animIDJump, false);
            an->SetBool(_animIDFreeFall, false);
        }
        // A small constant downward speed holds the character on the ground and stops gravity from
        // building up while it stands.
        if (_verticalVelocity < 0.0f) _verticalVelocity = -2.0f;
        // A request made while grounded waits until the timeout has run out. With the default
        // values the lift is 1.2 x -2 x -15 = 36, which gives a take-off speed of 6.
        if (IsJumping && _jumpTimeoutDelta <= 0.0f) {
            // A negative product (a positive gravity) would have no real root: no take-off then.
            const float lift = JumpHeight * -2.0f * Gravity;
            _verticalVelocity = lift > 0.0f ? std::sqrt(lift) : 0.0f;
            if (an) an->SetBool(_animIDJump, true);
        }
        if (_jumpTimeoutDelta >= 0.0f) _jumpTimeoutDelta -= dt;
    } else {
        // Rearmed throughout the time in the air, so the wait before the next jump starts at
        // landing.
        _jumpTimeoutDelta = JumpTimeout;
        // The free-fall flag is set only after FallTimeout has passed, so small steps down do not
        // trigger it.
        if (_fallTimeoutDelta >= 0.0f)
            _fallTimeoutDelta -= dt;
        else if (an)
            an->SetBool(_animIDFreeFall, true);
        // Requests made in the air are dropped, not saved for the landing.
        IsJumping = false;
    }
    if (_verticalVelocity < _terminalVelocity) _verticalVelocity += Gravity * dt;
}

void DevoruController::Move() {
    const float frame = engine::Time::deltaTime();
    const bool hasInput = vMove.SqrMagnitude() >= 1e-10f;
    const float targetSpeed = hasInput ? (IsRunning ? RunSpeed : MoveSpeed) : 0.0f;
    engine::CharacterController* cc = CharacterController();
    // The controller's actual velocity is the starting point, so a character stopped by a wall
    // speeds up again from its real speed. The vertical part is removed because it is handled
    // separately.
    engine::Vector3 velocity = cc ? cc->velocity() : engine::Vector3::Zero();
    velocity.y = 0.0f;
    const float currentSpeed = velocity.Magnitude();
    // With the default Acceleration of 10, a frame of 0.02 seconds closes a fifth of the gap, and
    // one of 0.1 seconds or more closes all of it.
    const float fraction = engine::Maths::Clamp01(frame * Acceleration);
    if (currentSpeed < targetSpeed - 0.1f || currentSpeed > targetSpeed + 0.1f)
        _speed = Round3(engine::Maths::Lerp(currentSpeed, targetSpeed, fraction));
    else
        _speed = targetSpeed;
    _animationBlend = engine::Maths::Lerp(_animationBlend, targetSpeed, fraction);
    // Lerp only approaches zero, so the tail is cut off to let the animator's speed settle at
    // exactly 0.
    if (_animationBlend < 0.01f) _animationBlend = 0.0f;

    const engine::Vector3 inputDirection = engine::Vector3(vMove.x, 0.0f, vMove.y).Normalized();
    engine::Transform* t = transform();
    if (hasInput) {
        float cameraYaw = 0.0f;
        if (engine::Camera* cam = engine::Camera::main()) cameraYaw = cam->transform()->eulerAngles().y;
        // The angle is measured from forward: input to the right is 90 degrees, and with a camera
        // yaw of 30 the target is 120. Without input the last value is kept, so the character goes
        // on facing that way.
        _targetRotation = std::atan2(inputDirection.x, inputDirection.z) * engine::Maths::Rad2Deg + cameraYaw;
        const float yaw =
            SmoothDampAngle(t->eulerAngles().y, _targetRotation, _rotationVelocity, TurnRate, frame);
        t->SetRotation(engine::Quaternion::Euler(0.0f, yaw, 0.0f));
    }
    targetDirection = engine::Quaternion::Euler(0.0f, _targetRotation, 0.0f) * engine::Vector3::Forward();
    if (!Grounded) targetDirection.x *= 0.1f;

    const float dt = Ez::TimeMod();
    a = targetDirection.Normalized() * (_speed * dt) + engine::Vector3(0.0f, _verticalVelocity * dt, 0.0f);
    if (cc != nullptr) cc->Move(a);
    if (engine::Animator* an = Anim()) an->SetFloat(_animIDSpeed, _animationBlend);
}

// At most one full turn is added or removed before clamping, so 400 becomes 40 but 800 becomes
// 440.
float DevoruController::ClampAngle(float lfAngle, float lfMin, float lfMax) {
    if (lfAngle < -360.0f) lfAngle += 360.0f;
    if (lfAngle > 360.0f) lfAngle -= 360.0f;
    return engine::Maths::Clamp(lfAngle, lfMin, lfMax);
}

}  // namespace Zedad
