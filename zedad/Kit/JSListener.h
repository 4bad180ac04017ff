#pragma once
// Scene components without behaviour of their own.
#include "engine/core/ScriptBehaviour.h"
#include "zedad/Core/ManagerSpine.h"

namespace Zedad {

class JSListener : public engine::ScriptBehaviour {
public:
    void Start() override {}
};

class SnapToScene : public engine::ScriptBehaviour {
public:
    float d = 1.25f;
    bool update = true;
};

// Only looks up the skeletal-animation component on its object.
class RandomAnimSpine : public engine::ScriptBehaviour {
public:
    void Start() override { (void)GetComponent<ManagerSpine>(); }
};

}  // namespace Zedad
