#include "game/Player/InputSling.h"

#include "game/Player/DiggerController.h"

InputSling::InputSling() = default;
InputSling::InputSling(const InputSling& other)
    : ScriptBehaviour(other),
      input(other.input),
      objDrag(other.objDrag),
      minX(other.minX),
      maxX(other.maxX),
      minZ(other.minZ),
      maxZ(other.maxZ),
      returnSpeed(other.returnSpeed),
      initialPosition(other.initialPosition),
      isDragging(other.isDragging),
      isReturning(other.isReturning),
      power(other.power),
      canDrag(other.canDrag),
      isPlaySoundDrag(other.isPlaySoundDrag) {
    mainCam = other.mainCam;
}
InputSling::~InputSling() = default;

void InputSling::Awake() {}
void InputSling::Start() {}
void InputSling::Update() {}
engine::Routine InputSling::SetUp() { co_return; }
