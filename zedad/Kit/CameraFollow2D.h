#pragma once
// Side-scrolling camera follow, and an orthographic camera sized to a fixed visible width.
#include "engine/core/Ref.h"
#include "engine/core/ScriptBehaviour.h"
#include "engine/math/Vector3.h"
#include "engine/render/Camera.h"

namespace Zedad {

class CameraFollow2D : public engine::ScriptBehaviour {
public:
    engine::Ref<engine::Transform> target;
    engine::Vector3 offSet;  // recomputed every frame

    void LateUpdate() override;
};

class CameraResize : public engine::ScriptBehaviour {
public:
    engine::Ref<engine::Camera> cam;
    float WidthSize = 9.6f;

    // The camera on this object, fetched on first use.
    engine::Camera* Cam();
    // Orthographic size = WidthSize / aspect: the visible width stays WidthSize x 2 on any screen.
    void CheckCamera();
    void Start() override { CheckCamera(); }
};

}  // namespace Zedad
