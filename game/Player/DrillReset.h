#pragma once
// The drill's process-wide values (hit points, forward position, coin count, saved-progress cache, shake
// speed) go back to their start values when the engine is reset between tests.
namespace Vedeva::detail {
void EnsureDrillResetHook();
}
