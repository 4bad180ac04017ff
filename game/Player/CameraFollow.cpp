/*
 * Eases the camera after the drill. Awake finds the drill and stores its offset from the camera,
 * which LateUpdate subtracts from the drill's position to get the goal. Without a drill the camera
 * stays put.
 */
#include "game/Player/CameraFollow.h"

#include "engine/core/Time.h"
#include "engine/math/Maths.h"
#include "game/Player/DiggerController.h"
#include "zedad/Core/ManagerEvent.h"

using engine::Vector3;
using Zedad::EventCallback;
using Zedad::EventCMD;
using Zedad::ManagerEvent;

CameraFollow::CameraFollow() = default;
CameraFollow::CameraFollow(const CameraFollow& other) = default;
CameraFollow::~CameraFollow() = default;

void CameraFollow::Awake() {
    objFollow = engine::FindObjectOfType<Vedeva::DiggerController>();
    ManagerEvent::RegEvent(EventCMD::EVENT_END_DRAG, EventCallback::Bind(this, &CameraFollow::ShowEffectPower));
    if (objFollow) offset = objFollow->transform()->position() - transform()->position();
}

void CameraFollow::OnDisable() {
    ManagerEvent::RemoveEvent(EventCMD::EVENT_END_DRAG, EventCallback::Bind(this, &CameraFollow::ShowEffectPower));
}

void CameraFollow::ShowEffectPower(std::any) {
    if (effectPower) effectPower->SetActive(true);
}

void CameraFollow::SetFollow(bool follow) { isFollow = follow; }

// Runs after the drill's Update, so it reads this frame's position.
void CameraFollow::LateUpdate() {
    if (!isFollow || !objFollow) return;
    const Vector3 drill = objFollow->transform()->position();
    // With offset.x 0 and a range of -2 to 2, a drill at x 3 gives a goal x of 2.
    const Vector3 target(engine::Maths::Clamp(drill.x - offset.x, minX, maxX), drill.y - offset.y, drill.z - offset.z);
    // SmoothDamp keeps its speed in velocity between frames, so that field must persist.
    transform()->SetPosition(Vector3::SmoothDamp(transform()->position(), target, velocity, smoothTime,
                                                 engine::Maths::Infinity, engine::Time::deltaTime()));
}
