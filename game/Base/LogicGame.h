#pragma once
// The game-wide gameplay timer and a few screen-edge helpers. Every delay of the game's own logic is a
// SetTime call: a linear float tween from 0 to `time` over `time` seconds of scaled time.
#include <memory>

#include "engine/base/InlineFunction.h"
#include "engine/math/Vector3.h"

namespace engine {
class Tween;
}

namespace Vedeva {

class LogicGame {
public:
    using TimerHandle = std::shared_ptr<engine::Tween>;
    // The actions are kept in place (a timer allocates nothing once its size has been pooled): a
    // capture larger than this does not compile.
    static constexpr std::size_t kActionCapacity = 64;
    using DoneAction = engine::InlineFunction<void(), kActionCapacity>;
    using TickAction = engine::InlineFunction<void(float fraction, float elapsed), kActionCapacity>;

    static float TIME_SCALE;

    // Runs `actDone` after `time` seconds. `actEachTime(fraction, elapsed)` runs on every update when
    // `eachTime` <= 0, else at most once per update whenever the elapsed time has reached the next tick
    // (the first tick at the first update). Errors in either action are logged, never passed on.
    static TimerHandle SetTime(float time, DoneAction actDone, TickAction actEachTime = nullptr, float eachTime = -1);

    // The engine's scaled frame time x TIME_SCALE.
    static float deltaTime();

    // Where the main camera's view edges meet the ground plane y = 0 (zero when they do not).
    static engine::Vector3 GetTopScreenZAdvanced();
    static engine::Vector3 GetRightScreenZAdvanced();
    static engine::Vector3 GetLeftScreenZAdvanced();
};

}  // namespace Vedeva
