#pragma once
// The built-in player. Before each frame it looks at the level as a person sees it and injects the input
// a person would give: it pulls the sling's handle straight back and lets go (and tries again when the
// drill did not fly), and while a falling stone is close ahead it swipes from side to side, which slows
// the drill enough for the stone to land in front of it. Its timing is in game seconds, so it plays the
// same at any frame rate. After a popup has shown it presses the popup's button when asked to.
#include "app/lib/Options.h"
#include "engine/math/Vector2.h"

namespace digger {

class Autopilot {
public:
    explicit Autopilot(AutopilotMode mode) : mMode(mode) {}

    // Called before each frame is stepped.
    void BeforeFrame();
    // A new level scene has loaded: start over with the sling.
    void NewLevel();
    // Presses the button of the popup that is showing; false when none shows.
    static bool PressPopupButton();

    // Launch power the pull aims at (power = 1 - (z - minZ) / maxZ of the sling).
    static constexpr float kPullPower = 0.9f;
    // Start slowing when a stone hangs this close ahead (the drop comes 8 units short of it).
    static constexpr float kStoneLookAhead = 11.0f;

private:
    enum class Phase { Wait, Pull, Release, Check, Driving };

    void Launch();
    void Steer();
    void Enter(Phase phase);
    // Game seconds since the current phase began.
    float InPhase() const;

    AutopilotMode mMode;
    Phase mPhase = Phase::Wait;
    float mPhaseStart = 0;
    // Seconds to wait in Wait: the curtain uncovering a new level, or a short pause before trying again.
    float mWait = 0;
    bool mTouching = false;
    float mSwipeSign = 1.0f;
    engine::Vector2 mTouchPos{540, 700};
};

}  // namespace digger
