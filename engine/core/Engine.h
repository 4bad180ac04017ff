#pragma once
// The frame loop. One Step(dt) runs a whole frame in this fixed order:
//   1. a pending scene change is applied;
//   2. start callbacks of every live component that has not started (also ones made since last frame);
//   3. the input snapshot of this frame;
//   4. fixed steps while the accumulator holds one: fixed-update callbacks, then the physics step with its
//      trigger and collision callbacks, then routines waiting for the fixed step;
//   5. update callbacks;
//   6. async completions, routines waiting for a frame, seconds or a condition, then delayed calls;
//   7. the tween pass;
//   8. late-update callbacks;
//   9. end-of-frame routines, then the destroys requested during the frame (disable, then destroy);
// then the after-frame hooks: the save store writes the frame's changes as one transaction.
// Within a phase components run in creation order. A callback that throws is logged with its component
// and phase and the frame goes on.
#include <cstdint>

namespace engine {

class Engine {
public:
    static void Step(float dt);
    // Destroys every object, clears scenes, resources, routines, clocks and module state (tests).
    static void Reset();

    // Application notifications, sent to every live script that implements them.
    static void SendApplicationPause(bool paused);
    static void SendApplicationFocus(bool focused);
    static void SendApplicationQuit();

    // True while a frame is being stepped.
    static bool InFrame();
};

}  // namespace engine
