#include "game/Obstacle/ObsCrystal.h"

#include <memory>

#include "engine/math/Color.h"
#include "engine/render/Material.h"
#include "engine/tween/TransformTweens.h"
#include "game/Base/LogicGame.h"

using Vedeva::LogicGame;

namespace {
constexpr float kTwistTime = 0.2f;
}  // namespace

void ObsCrystal::Break(float t) {
    Obstacle::Break(t);

    engine::Ref<ObsCrystal> self(this);
    LogicGame::SetTime(0.6f * t, [self, t] {
        LogicGame::SetTime(0.4f * t, nullptr, [self, clock = 0.0f, sign = 1](float, float e) mutable {
            if (!self || e - clock < 0.05f) return;
            clock = e;
            sign = -sign;
            const engine::Color c = sign > 0 ? engine::Color(1, 1, 1, 1) : engine::Color(0, 0, 0, 1);
            for (auto& m : self->mats)
                if (m) m->SetColor("_Color", c);
        }, -1);
    });
    // The twists come 0.2 t apart and each lasts kTwistTime: from t = 1 s on each one is due to have
    // ended when the next begins, so the three add up to 30 degrees. Frame steps can leave its last step
    // still to come at that moment (its tween began a frame after its timer); it is finished first.
    // Shorter breaks overlap the twists, and each starts from wherever the previous one has got to.
    const bool finishPrevious = 0.2f * t >= kTwistTime;
    for (float at : {0.4f, 0.6f, 0.8f}) {
        LogicGame::SetTime(at * t, [self, finishPrevious] {
            if (self) self->Twist(finishPrevious);
        });
    }
}

// A 10 degree turn about z over kTwistTime, from the rotation at this moment, the shortest way.
void ObsCrystal::Twist(bool finishPrevious) {
    if (finishPrevious) {
        if (engine::TweenPtr previous = mTwist.tween.lock(); previous && previous->IsPlaying()) previous->Complete();
    }
    const engine::Vector3 e = transform()->eulerAngles();
    mTwist.tween = engine::TweenRotate(transform(), e + engine::Vector3(0, 0, 10), kTwistTime);
}
