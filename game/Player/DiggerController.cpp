#include "game/Player/DiggerController.h"

#include "game/Player/DiggerVisual.h"

namespace Vedeva {

DiggerController::DiggerController() = default;
DiggerController::DiggerController(const DiggerController& other) = default;
DiggerController::~DiggerController() = default;

void DiggerController::Init() {}
void DiggerController::StarMove(float) {}
void DiggerController::OncollisionObstacle(float) {}
void DiggerController::Stop(std::any) {}
void DiggerController::Complete(std::any) {}
void DiggerController::Awake() {}
void DiggerController::Start() {}
void DiggerController::Update() {}
void DiggerController::HandleInput() {}
void DiggerController::UpdateSpeed() {}
void DiggerController::ApplyMovement() {}
void DiggerController::ApplyRotation() {}
void DiggerController::RotateMuiKhoan() {}
void DiggerController::RotateCamera() {}
void DiggerController::CaculateDistanceMoved() {}

}  // namespace Vedeva
