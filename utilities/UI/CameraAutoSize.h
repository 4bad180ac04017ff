#pragma once
// Widen a camera so that a 9:16 design keeps its full width on other aspect ratios. Both fit once
// before the first frame and again on RefreshCameraSize.
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/ScriptBehaviour.h"
#include "engine/render/Camera.h"

class CameraOrthographicAutoSize : public engine::ScriptBehaviour {
public:
    CameraOrthographicAutoSize() = default;
    CameraOrthographicAutoSize(const CameraOrthographicAutoSize&) = default;

    bool fitWidth = true;
    bool fitHeight = false;
    float baseOrthographicSize = 5.0f;
    std::vector<float> listSizeBase;
    // Width over height of the design.
    float baseAspectRatio = 0.5625f;
    engine::Ref<engine::Camera> orthoCamera;

    void Start() override;
    void Update() override {}
    void RefreshCameraSize();
};

class CameraPerspectiveAutoSize : public engine::ScriptBehaviour {
public:
    CameraPerspectiveAutoSize() = default;
    CameraPerspectiveAutoSize(const CameraPerspectiveAutoSize&) = default;

    bool fitWidth = true;
    bool fitHeight = false;
    // Degrees.
    float baseVerticalFOV = 60.0f;
    std::vector<float> listFOVBase;
    float baseAspectRatio = 0.5625f;
    engine::Ref<engine::Camera> cam;

    void Start() override;
    void Update() override {}
    void RefreshCameraSize();
};
