#pragma once
// A numeric identity of an object among its kind (waypoint nodes and movers, cloned pool members).
#include "engine/core/ScriptBehaviour.h"

namespace Zedad {

class IdComponent : public engine::ScriptBehaviour {
public:
    int ID = 0;
};

}  // namespace Zedad
