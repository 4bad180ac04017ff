#pragma once
// The slingshot at the start of a level: the drill hangs on the drag handle, a pull back sets the launch
// power and a strong enough release launches the drill; a weak one lets the handle spring back.
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/ScriptBehaviour.h"
#include "engine/math/Vector3.h"

namespace engine {
class Camera;
}

namespace Vedeva {
class DiggerController;
}

class InputSling : public engine::ScriptBehaviour {
public:
    InputSling();
    InputSling(const InputSling& other);
    ~InputSling() override;

    engine::Ref<Vedeva::DiggerController> input;
    engine::Ref<engine::GameObject> objDrag;
    float minX = 0, maxX = 0;
    float minZ = 0, maxZ = 0;
    float returnSpeed = 15;
    engine::Vector3 initialPosition;
    engine::Ref<engine::Camera> mainCam;
    bool isDragging = false;
    bool isReturning = false;
    float power = 0;
    bool canDrag = true;
    bool isPlaySoundDrag = false;

    void Awake() override;
    void Start() override;
    void Update() override;

private:
    engine::Routine SetUp();

    bool mReportedNoRange = false;
    // Set in the launch frame; nothing turns the drag on again after it.
    bool mLaunched = false;
};
