#pragma once
// Points in the frame loop where engine modules plug in their own per-frame work (input snapshot,
// physics step, async completions, tween pass). The frame loop calls the hooks of a point in the order
// of their `order` value, then of registration.
#include <functional>

namespace engine {

enum class FrameHookPoint {
    Input,        // phase 3: take this frame's input snapshot
    FixedStep,    // phase 4, once per fixed step after fixed-update callbacks: argument is the fixed step
    AsyncPoll,    // phase 6, before routines resume: deliver finished async work (web requests, loads)
    Tweens,       // phase 7: the tween pass
    EndOfFrame,   // phase 9, after end-of-frame routines and before destroys take effect
    AfterFrame,   // the frame is over (destroys done): the stores write what changed in it
};

using FrameHook = std::function<void(float dt)>;

// Registers a hook; returns an id for RemoveFrameHook. Hooks are kept for the life of the process.
int AddFrameHook(FrameHookPoint point, FrameHook hook, int order = 0);
void RemoveFrameHook(int id);
// Runs every hook of a point (used by the frame loop).
void RunFrameHooks(FrameHookPoint point, float dt);

// True while the frame loop steps a frame (set by the loop).
bool FrameRunning();
void SetFrameRunning(bool running);

// Reset hooks clear a module's process-wide state; the engine's reset (used between tests) runs them
// after every object is gone. A hook may be added from any thread.
void AddResetHook(std::function<void()> hook);
void RunResetHooks();

}  // namespace engine
