#pragma once
// The built-in player. Before each frame it looks at the level and injects the input a person would
// give: it pulls the sling's handle straight back and lets go, and while a falling stone is close
// ahead it swipes from side to side, which slows the drill enough for the stone to land in front of
// it. After a popup has shown it presses the popup's button when asked to.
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
    static constexpr float kStoneLookAhead = 17.0f;

private:
    enum class Phase { Wait, Press, Pull, Release, Driving };

    void Launch();
    void Steer();

    AutopilotMode mMode;
    Phase mPhase = Phase::Wait;
    int mFramesInPhase = 0;
    bool mTouching = false;
    float mSwipeSign = 1.0f;
    engine::Vector2 mTouchPos{540, 700};
};

}  // namespace digger
