/*
 * Turns a mouse drag into a launch. SetUp hangs the drill on the handle and stores the rest
 * position; each Update then handles press, hold, release and return in that order. The hold step
 * writes power, and the return step reads it to choose between launch and spring-back. canDrag
 * gates the whole Update, so a launch ends the sling's work.
 */
#include "game/Player/InputSling.h"

#include "engine/base/Log.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/math/Maths.h"
#include "engine/math/Plane.h"
#include "engine/math/Ray.h"
#include "engine/render/Camera.h"
#include "game/Player/DiggerController.h"
#include "game/Player/DrillSounds.h"
#include "zedad/Core/ManagerEvent.h"

using engine::Maths;
using engine::Vector3;
using Zedad::EventCMD;
using Zedad::ManagerEvent;

InputSling::InputSling() = default;
InputSling::InputSling(const InputSling& other) = default;
InputSling::~InputSling() = default;

void InputSling::Awake() { input = engine::FindObjectOfType<Vedeva::DiggerController>(); }

void InputSling::Start() { StartCoroutine(SetUp()); }

engine::Routine InputSling::SetUp() {
    if (input && objDrag) {
        // The drill hangs on the handle until the launch.
        input->transform()->SetParent(objDrag->transform(), true);
        // Taken at rest: it gives the height of the drag plane and the point the handle returns
        // to.
        initialPosition = objDrag->transform()->position();
    }
    mainCam = engine::Camera::main();
    isPlaySoundDrag = true;
    co_await engine::WaitForSeconds(1);
    // A launch before the wait is over was the sling's last act: it stays inert.
    if (!mLaunched) canDrag = true;
}

void InputSling::Update() {
    if (!canDrag || !objDrag || !mainCam) return;
    engine::Transform* handle = objDrag->transform();

    if (engine::Input::GetMouseButtonDown(0)) {
        isDragging = true;
        isReturning = false;
        isPlaySoundDrag = true;
    }

    if (engine::Input::GetMouseButton(0) && isDragging) {
        engine::Ray ray = mainCam->ScreenPointToRay(engine::Input::mousePosition());
        engine::Plane ground(Vector3::Up(), initialPosition);
        float enter = 0;
        if (ground.Raycast(ray, enter)) {
            Vector3 hit = ray.GetPoint(enter);
            handle->SetPosition({Maths::Clamp(hit.x, minX, maxX), initialPosition.y, Maths::Clamp(hit.z, minZ, maxZ)});
            if (maxZ != 0) {
                // At z = minZ the power is 1. With minZ 1 and maxZ 4, a handle at z 2 gives 1 -
                // 1/4 = 0.75.
                power = 1 - (handle->position().z - minZ) / maxZ;
            } else {
                // The power divides by maxZ; a scene without a depth range cannot launch.
                if (!mReportedNoRange)
                    engine::Debug::LogError("InputSling: maxZ of " + name() + " is 0; the launch power stays 0");
                mReportedNoRange = true;
                power = 0;
            }
            ManagerEvent::RaiseEvent(EventCMD::EVENT_UPDATE_TEXT_POWER, power);
            // Plays once per press, when the pull first passes 0.3; the next press arms it again.
            if (power > 0.3f && isPlaySoundDrag) {
                Zedad::ManagerAudio::PlaySound(Vedeva::detail::SoundClip(&Zedad::SoundData::keothun), false, false, -1, 1);
                isPlaySoundDrag = false;
            }
        }
    }

    if (engine::Input::GetMouseButtonUp(0) && isDragging) {
        isDragging = false;
        isReturning = true;
    }

    if (isReturning) {
        // Uses the power of the last drag step; exactly 0.5 is still too weak to launch.
        if (power > 0.5f) {
            if (input) {
                input->StarMove(power);
                // Detached before the handle moves below, or the drill would be carried back with
                // it.
                input->transform()->SetParent(nullptr, true);
            }
            returnSpeed *= 2;
            ManagerEvent::RaiseEvent(EventCMD::EVENT_END_DRAG);
            Zedad::ManagerAudio::PlaySound(Vedeva::detail::SoundClip(&Zedad::SoundData::banthun), false, false, -1, 1);
            canDrag = false;
            mLaunched = true;
        }
        // At speed 15 and a 0.02 s frame the handle covers 0.3 of the remaining way. The clamp
        // keeps a long frame from overshooting.
        Vector3 p = Vector3::Lerp(handle->position(), initialPosition,
                                  Maths::Clamp01(returnSpeed * engine::Time::deltaTime()));
        handle->SetPosition(p);
        // Each step covers a fraction of the rest, so a small distance has to count as arrival.
        if (Vector3::Distance(p, initialPosition) < 0.01f) {
            handle->SetPosition(initialPosition);
            isReturning = false;
        }
    }
}
