#pragma once
// The scene builders (run by the scene manager inside a build scope).
#include <cstdint>

namespace content {

// The start scene: splash bar, audio manager with the sound set, the framework pump and the SDK set-up.
void BuildStartScene();

// Level `level` (1..6) laid out from the plan for `seed`.
void BuildLevelScene(int level, uint32_t seed);

}  // namespace content
