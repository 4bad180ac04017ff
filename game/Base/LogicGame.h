#pragma once
// The game-wide gameplay timer and a few screen-edge helpers. Every delay of the game's own logic is a
// SetTime call: a linear float tween from 0 to `time` over `time` seconds of scaled time.
#include <functional>
#include <memory>

#include "engine/math/Vector3.h"

namespace engine {
class Tween;
}

namespace Vedeva {

class LogicGame {
public:
    using TimerHandle = std::shared_ptr<engine::Tween>;

    static float TIME_SCALE;

    // Runs `actDone` after `time` seconds. `actEachTime(fraction, elapsed)` runs on every update when
    // `eachTime` <= 0, else at most once per update whenever the elapsed time has reached the next tick
    // (the first tick at the first update). Errors in either action are logged, never passed on.
    static TimerHandle SetTime(float time, std::function<void()> actDone,
                               std::function<void(float fraction, float elapsed)> actEachTime = nullptr,
                               float eachTime = -1);

    // The engine's scaled frame time x TIME_SCALE.
    static float deltaTime();

    // Where the main camera's view edges meet the ground plane y = 0 (zero when they do not).
    static engine::Vector3 GetTopScreenZAdvanced();
    static engine::Vector3 GetRightScreenZAdvanced();
    static engine::Vector3 GetLeftScreenZAdvanced();
};

}  // namespace Vedeva
