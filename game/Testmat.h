#pragma once
// An empty scene component kept with the game's scripts; nothing uses it.
#include "engine/core/ScriptBehaviour.h"

class Testmat : public engine::ScriptBehaviour {};
