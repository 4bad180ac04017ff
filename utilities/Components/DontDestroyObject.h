#pragma once
// One frame after start, keeps a non-empty object across scene loads and destroys an empty one.
#include "engine/core/Routine.h"
#include "engine/core/ScriptBehaviour.h"

namespace Utilities::Components {

class DontDestroyObject : public engine::ScriptBehaviour {
public:
    DontDestroyObject() = default;
    DontDestroyObject(const DontDestroyObject&) = default;

    void Start() override { StartCoroutine(IEStart()); }

private:
    engine::Routine IEStart();
};

}  // namespace Utilities::Components
