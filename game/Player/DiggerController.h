#pragma once
// The drill's run through the tunnel: forward motion, swipe steering that rolls a pivot within limits,
// drill-bit and camera-holder turns, speed and the distance/progress events of every frame.
#include <any>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/ScriptBehaviour.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

class DiggerVisual;

namespace Vedeva {

class DiggerController : public engine::ScriptBehaviour {
public:
    DiggerController();
    DiggerController(const DiggerController& other);
    ~DiggerController() override;

    bool isRotate = false;
    float rotationSpeed = 100;
    float swipeThreshold = 0.5f;
    engine::Ref<engine::GameObject> objXoay;
    engine::Vector2 limitAngle;
    float speedMove = 10;
    float speedMin = 5;
    float speedChangeRate = 5;
    float _currentDir = 0;
    float _currentSpeed = 0;
    bool isRotateMuiKhoan = false;
    engine::Ref<engine::GameObject> modelMuiKhoan;
    float maxRotationMuikhoanAngleY = 30;
    float modelMuiKhoanSmoothSpeed = 5;
    float speedChangePivot = 5;
    bool isRotateCamera = false;
    engine::Ref<engine::GameObject> modelCamera;
    float modelMaxRotationAngleZ = 30;
    float modelSmoothSpeed = 5;
    engine::Ref<engine::Transform> pivotLeft;
    engine::Ref<engine::Transform> pivotRight;
    engine::Vector3 _modelMuiKhoanInitialLocalPos;
    engine::Ref<engine::Transform> _lastActivePivot;
    bool isStartMove = false;
    engine::Ref<DiggerVisual> digger;
    float distanceMoved = 0;
    float posZTemp = 0;
    bool isStartMoveInit = false;
    bool isMove = false;
    float _currentZRotation = 0;

    void Init();
    // The launch; `power` comes from the sling (0 for the self-start).
    void StarMove(float power);
    // Halts forward motion, roll and drill-bit turning for `time` seconds with the drilling sound.
    void OncollisionObstacle(float time);
    // Bus listeners: the loss stops the drill for good, the win switches the roll off.
    void Stop(std::any e);
    void Complete(std::any e);

    void Awake() override;
    void Start() override;
    void Update() override;

    void HandleInput();
    void UpdateSpeed();
    void ApplyMovement();
    void ApplyRotation();
    void RotateMuiKhoan();
    void RotateCamera();
    void CaculateDistanceMoved();
};

}  // namespace Vedeva
