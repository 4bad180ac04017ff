#pragma once
// Shared plumbing of the rendering, animation, particle and audio models: the per-frame pass that
// advances them and the reset that clears their process-wide settings.
#include <functional>

namespace engine::render_detail {

// Registers the module's frame and reset hooks once. Every entry point that keeps state calls it.
void EnsureModule();

// Per-frame work of the module, run in the frame's tween phase (after updates and routines, before
// late updates), so late updates see this frame's animation and playback state.
using Ticker = std::function<void(float scaledDt, float unscaledDt)>;
// `order` places the ticker among the others (animators, then particles, then audio).
void AddTicker(int order, Ticker ticker);
// Reset work, run by the engine reset after every object is gone.
void AddReset(std::function<void()> reset);

}  // namespace engine::render_detail
