#pragma once
// Stand-in for the camera-rig package's free-look camera: a component that scene kits hold as a field.
// It only carries its settings; nothing in the system drives it.
#include "engine/core/ScriptBehaviour.h"
#include "engine/core/Transform.h"

namespace engine {

class FreeLookCamera : public ScriptBehaviour {
public:
    Ref<Transform> target;      // what the rig follows
    float moveSpeed = 1.0f;     // follow speed
    float turnSpeed = 1.5f;     // look speed from input
    float tiltMin = 45.0f;      // degrees below the horizon
    float tiltMax = 75.0f;      // degrees above the horizon
};

}  // namespace engine
