#pragma once
// The start-up and level-flow state that lives for the process (curtain, settings cache, audio manager
// and HUD handles) goes back to its start values when the engine is reset between tests.
namespace Vedeva::detail {
void EnsureGameFlowResetHook();
}
