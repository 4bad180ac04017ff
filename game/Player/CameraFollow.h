#pragma once
// Keeps the camera at its starting offset from the drill, smoothly, with its world x kept in a range;
// shows the launch effect when the drill is launched.
#include <any>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/ScriptBehaviour.h"
#include "engine/math/Vector3.h"

namespace Vedeva {
class DiggerController;
}

class CameraFollow : public engine::ScriptBehaviour {
public:
    CameraFollow();
    CameraFollow(const CameraFollow& other);
    ~CameraFollow() override;

    engine::Ref<Vedeva::DiggerController> objFollow;
    float minX = 0, maxX = 0;
    float smoothTime = 0.25f;
    engine::Vector3 offset;
    bool isFollow = true;
    engine::Ref<engine::GameObject> effectPower;
    engine::Vector3 velocity;

    void ShowEffectPower(std::any e);
    void SetFollow(bool follow);

    void Awake() override;
    void OnDisable() override;
    void LateUpdate() override;
};
