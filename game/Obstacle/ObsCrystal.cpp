#include "game/Obstacle/ObsCrystal.h"

#include <memory>

#include "engine/math/Color.h"
#include "engine/render/Material.h"
#include "engine/tween/TransformTweens.h"
#include "game/Base/LogicGame.h"

using Vedeva::LogicGame;

void ObsCrystal::Break(float t) {
    Obstacle::Break(t);

    struct Flash {
        float clock = 0;
        int sign = 1;
    };
    auto flash = std::make_shared<Flash>();
    engine::Ref<ObsCrystal> self(this);
    LogicGame::SetTime(0.6f * t, [self, flash, t] {
        LogicGame::SetTime(0.4f * t, nullptr, [self, flash](float, float e) {
            if (!self || e - flash->clock < 0.05f) return;
            flash->clock = e;
            flash->sign = -flash->sign;
            const engine::Color c = flash->sign > 0 ? engine::Color(1, 1, 1, 1) : engine::Color(0, 0, 0, 1);
            for (auto& m : self->mats)
                if (m) m->SetColor("_Color", c);
        }, -1);
    });
    for (float at : {0.4f, 0.6f, 0.8f}) {
        LogicGame::SetTime(at * t, [self] {
            if (self) self->Twist();
        });
    }
}

// A 10 degree turn about z over 0.2 s, from the rotation at this moment, the shortest way.
void ObsCrystal::Twist() {
    const engine::Vector3 e = transform()->eulerAngles();
    engine::TweenRotate(transform(), e + engine::Vector3(0, 0, 10), 0.2f);
}
