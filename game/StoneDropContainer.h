#pragma once
// Marks the object that holds a level's falling stones; no behaviour.
#include "engine/core/ScriptBehaviour.h"

class StoneDropContainer : public engine::ScriptBehaviour {};
