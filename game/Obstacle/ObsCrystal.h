#pragma once
// A crystal obstacle: the stone break plus a black/white flash and three small twists.
#include <memory>

#include "game/Obstacle/Obstacle.h"

namespace engine {
class Tween;
}

class ObsCrystal : public Obstacle {
public:
    // Editor-set, unused: the crystal twists its own transform.
    engine::Ref<engine::GameObject> objRotate;

    void Break(float time) override;

private:
    // `finishPrevious`: the twist before this one is due to have ended (see Break).
    void Twist(bool finishPrevious);

    // The latest twist; a copied crystal has none of its own yet.
    struct TwistHandle {
        std::weak_ptr<engine::Tween> tween;
        TwistHandle() = default;
        TwistHandle(const TwistHandle&) {}
        TwistHandle& operator=(const TwistHandle&) { return *this; }
    };
    TwistHandle mTwist;
};
