#include "game/Player/CameraFollow.h"

#include "game/Player/DiggerController.h"

CameraFollow::CameraFollow() = default;
CameraFollow::CameraFollow(const CameraFollow& other) = default;
CameraFollow::~CameraFollow() = default;

void CameraFollow::ShowEffectPower(std::any) {}
void CameraFollow::SetFollow(bool follow) { isFollow = follow; }
void CameraFollow::Awake() {}
void CameraFollow::OnDisable() {}
void CameraFollow::LateUpdate() {}
