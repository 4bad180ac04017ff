#pragma once
// Placeholder on the camera rig; it keeps a reference to an obstacle and does nothing.
#include "engine/core/Ref.h"
#include "engine/core/ScriptBehaviour.h"

class Obstacle;

class CameraFadeObejct : public engine::ScriptBehaviour {
public:
    CameraFadeObejct();
    CameraFadeObejct(const CameraFadeObejct& other);
    ~CameraFadeObejct() override;

    engine::Ref<Obstacle> obstacleFade;

    void Start() override {}
    void Update() override {}
};
