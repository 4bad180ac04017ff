/*
 * Drives the drill from launch to loss. StarMove sets the speed and opens the isStartMove gate,
 * after which Update turns input into _currentDir, and speed, roll, bit and camera holder all
 * follow from that one value. Obstacles close the narrower gates isMove, isRotate and
 * isRotateMuiKhoan for a while, without stopping Update. The speed ratio goes out to the visual
 * and to CameraShake, and the distance goes out on the event bus.
 */
#include "game/Player/DiggerController.h"

#include <cmath>

#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/math/Maths.h"
#include "engine/math/Quaternion.h"
#include "engine/tween/TransformTweens.h"
#include "game/Base/LogicGame.h"
#include "game/Player/CameraShake.h"
#include "game/Player/DiggerVisual.h"
#include "game/Player/DrillSounds.h"
#include "game/Sound/ManagerAudio.h"
#include "game/UI/UIGameplay.h"
#include "zedad/Core/ManagerEvent.h"

using engine::Maths;
using engine::Quaternion;
using engine::Vector3;
using Zedad::EventCMD;
using Zedad::ManagerEvent;

namespace Vedeva {

namespace {
// 150 distance units are a full level.
constexpr float kLevelLength = 150.0f;
}  // namespace

DiggerController::DiggerController() = default;
DiggerController::DiggerController(const DiggerController& other) = default;
DiggerController::~DiggerController() = default;

void DiggerController::Awake() {
    // Never removed: the bus keeps this controller's state alive, so a former drill's handlers only set
    // that former drill's flags.
    ManagerEvent::RegEvent(EventCMD::EVENT_POPUP_LOSE, Zedad::EventCallback::Bind(this, &DiggerController::Stop));
    ManagerEvent::RegEvent(EventCMD::EVENT_POPUP_WIN, Zedad::EventCallback::Bind(this, &DiggerController::Complete));
}

void DiggerController::Start() {
    Init();
    if (digger) {
        digger->Init();
    } else {
        engine::Debug::LogError("DiggerController: no DiggerVisual set on " + name());
    }
    // Must come after Init, which clears the speed and isMove that StarMove sets.
    if (isStartMoveInit) StarMove(0);
}

void DiggerController::Init() {
    _currentSpeed = 0;
    isMove = false;
    // The bit's rest position, from which RotateMuiKhoan works out every swing.
    _modelMuiKhoanInitialLocalPos = modelMuiKhoan ? modelMuiKhoan->transform()->localPosition() : Vector3::Zero();
    distanceMoved = 0;
    // Starting from the current z keeps the spawn position out of the distance travelled.
    posZTemp = transform()->position().z;
}

void DiggerController::StarMove(float power) {
    // With speedMove 10, a sling power of 0.5 gives (10 + 10) * 0.5 = 10. A self-start with power
    // 0 begins at rest and UpdateSpeed brings it up to speedMove.
    _currentSpeed = (speedMove + (isStartMoveInit ? 0.0f : 10.0f)) * power;
    isStartMove = true;
    isMove = true;
    if (!isStartMoveInit && digger) digger->StartMove();
    engine::TweenMoveX(transform(), 0, 0.5f)->SetEase(engine::Ease::Linear);
    Zedad::ManagerAudio::PlayMusic(detail::SoundClip(&Zedad::SoundData::engine), true, 1);
}

// isStartMove stays set, so input, speed and the distance events go on during the halt; only the
// movement and turning wait.
void DiggerController::OncollisionObstacle(float time) {
    isMove = false;
    isRotate = false;
    isRotateMuiKhoan = false;
    Zedad::ManagerAudio::PlaySound(detail::SoundClip(&Zedad::SoundData::khoan), true, false, -1, 1);
    engine::Ref<DiggerController> self(this);
    LogicGame::SetTime(time, [self] {
        // The timer may outlive the drill (a level reload); then there is nothing to resume.
        if (DiggerController* c = self.Get()) {
            c->isMove = true;
            c->isRotate = true;
            c->isRotateMuiKhoan = true;
        }
        // Outside the check above, so the sound ends even when the drill is gone.
        Zedad::ManagerAudio::StopSound(detail::SoundClip(&Zedad::SoundData::khoan));
    });
}

// Clearing isStartMove makes the loss final: a pending obstacle timer may still set isMove again,
// but Update returns before using it.
void DiggerController::Stop(std::any) {
    isMove = false;
    isRotate = false;
    isStartMove = false;
}

void DiggerController::Complete(std::any) { isRotate = false; }

// The order matters: input sets _currentDir before the others read it, ApplyRotation may clear it
// before the bit and camera turn, and the distance is measured after the move.
void DiggerController::Update() {
    if (!isStartMove) return;
    HandleInput();
    UpdateSpeed();
    ApplyMovement();
    ApplyRotation();
    RotateMuiKhoan();
    RotateCamera();
    CaculateDistanceMoved();
}

void DiggerController::HandleInput() {
    if (!isStartMove) return;
    // A swipe or drag to the right steers -1, to the left +1; it holds until lifted or reversed.
    if (engine::Input::touchCount() > 0) {
        engine::Touch touch = engine::Input::GetTouch(0);
        if (touch.phase() == engine::TouchPhase::Moved) {
            const float dx = touch.deltaPosition().x;
            if (dx > swipeThreshold) {
                _currentDir = -1;
            } else if (dx < -swipeThreshold) {
                _currentDir = 1;
            }
        }
        if (touch.phase() == engine::TouchPhase::Ended || touch.phase() == engine::TouchPhase::Canceled)
            _currentDir = 0;
    }
    // Read after the touch, so the mouse has the last word when both give a direction.
    if (engine::Input::GetMouseButton(0)) {
        const float mouseX = engine::Input::GetAxis("Mouse X");
        if (mouseX > swipeThreshold) {
            _currentDir = -1;
        } else if (mouseX < -swipeThreshold) {
            _currentDir = 1;
        }
    } else if (engine::Input::GetMouseButtonUp(0)) {
        _currentDir = 0;
    }
}

void DiggerController::UpdateSpeed() {
    const float dt = engine::Time::deltaTime();
    const bool steering = _currentDir != 0;
    const float target = steering ? speedMin : speedMove;
    // Slowing is twice as fast as recovering. With the default values, steering takes the speed
    // from 10 to 5 in 0.5 s, and it needs 1 s to climb back. A launch above speedMove sinks to it
    // in the same way.
    const float step = speedChangeRate * dt * (steering ? 2.0f : 1.0f);
    _currentSpeed = Maths::MoveTowards(_currentSpeed, target, step);
    if (UIGameplay::Instance) UIGameplay::Instance->UpdateTextSpeed(_currentSpeed * 10, speedMove * 15);
    // A cruising speed of 0 would divide by zero: the ratio reads 0 then.
    const float ratio = speedMove != 0 ? _currentSpeed / speedMove : 0.0f;
    if (digger) digger->SetSpeedAnimMove(ratio);
    CameraShake::speedPower = ratio;
}

void DiggerController::ApplyMovement() {
    if (!isMove) return;
    transform()->Translate(Vector3::Forward() * (_currentSpeed * engine::Time::deltaTime()), engine::Space::Self);
}

void DiggerController::ApplyRotation() {
    if (!isRotate || _currentDir == 0) return;
    // Steering right (-1) raises the angle: at 100 degrees per second, a frame of 0.02 s adds 2
    // degrees.
    _currentZRotation = Maths::Clamp(_currentZRotation - rotationSpeed * _currentDir * engine::Time::deltaTime(),
                                     limitAngle.x, limitAngle.y);
    if (engine::GameObject* pivot = objXoay.Get()) {
        engine::Transform* t = pivot->transform();
        Vector3 e = t->localEulerAngles();
        // The roll comes from the field and is never read back from the pivot; x and y are kept as
        // they are.
        t->SetLocalRotation(Quaternion::Euler(e.x, e.y, _currentZRotation));
    }
    // Clamp returns the limit itself, so the exact comparison holds. Dropping the direction here
    // ends the steering, so the speed recovers and the bit and camera turn back.
    if (_currentZRotation == limitAngle.x || _currentZRotation == limitAngle.y) _currentDir = 0;
}

void DiggerController::RotateMuiKhoan() {
    if (!isRotateMuiKhoan) return;
    // With no direction the last pivot is kept, so the bit swings back about the same point it
    // swung out on.
    if (_currentDir > 0) {
        _lastActivePivot = pivotLeft;
    } else if (_currentDir < 0) {
        _lastActivePivot = pivotRight;
    }
    engine::GameObject* bitObject = modelMuiKhoan.Get();
    if (bitObject == nullptr) return;
    engine::Transform* bit = bitObject->transform();
    const float dt = engine::Time::deltaTime();
    // Steering left (+1) aims at -30 degrees with the default angle; no steering aims at 0, the
    // straight bit.
    Quaternion target = Quaternion::Euler(0, -maxRotationMuikhoanAngleY * _currentDir, 0);
    // Covers a share of the remaining angle each frame: at 0.02 s and a speed of 5, a tenth.
    bit->SetLocalRotation(Quaternion::Slerp(bit->localRotation(), target, dt * modelMuiKhoanSmoothSpeed));
    if (engine::Transform* pivot = _lastActivePivot.Get()) {
        // Swing the bit about the chosen pivot.
        Vector3 p = pivot->localPosition();
        // Turns the rest offset from the pivot by the bit's current rotation. With no rotation
        // this is p + (rest - p), the rest position itself, so a straightened bit returns home.
        Vector3 wanted = p + bit->localRotation() * (_modelMuiKhoanInitialLocalPos - p);
        bit->SetLocalPosition(Vector3::Lerp(bit->localPosition(), wanted, Maths::Clamp01(dt * speedChangePivot)));
    }
}

void DiggerController::RotateCamera() {
    if (!isRotateCamera) return;
    engine::GameObject* holder = modelCamera.Get();
    if (holder == nullptr) return;
    engine::Transform* t = holder->transform();
    // Same easing as the bit, but the holder turns in place, without a pivot.
    Quaternion target = Quaternion::Euler(0, -modelMaxRotationAngleZ * _currentDir, 0);
    t->SetLocalRotation(Quaternion::Slerp(t->localRotation(), target, engine::Time::deltaTime() * modelSmoothSpeed));
}

void DiggerController::CaculateDistanceMoved() {
    const float z = transform()->position().z;
    // The absolute value makes any movement along z add to the total, backwards included.
    distanceMoved += std::fabs(z - posZTemp);
    posZTemp = z;
    ManagerEvent::RaiseEvent(EventCMD::EVENT_UPDATE_TEXT_DISTANCE, distanceMoved);
    // Sent as a fraction: 30 units give 0.2. It is not capped, so it passes 1 beyond 150 units.
    ManagerEvent::RaiseEvent(EventCMD::EVENT_UPDATE_UI_POS_CURRENT, distanceMoved / kLevelLength);
}

}  // namespace Vedeva
