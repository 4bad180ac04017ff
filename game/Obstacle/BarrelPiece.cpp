/*
 * Adds a delayed hit and a glow to the base obstacle's break. Hit raises the player-hit event and
 * hands over to the barrel, which sets off the other pieces through ShowEffect and UnActiveModel,
 * so the chain does not raise the event again.
 */
#include "game/Obstacle/BarrelPiece.h"

#include "engine/base/Log.h"
#include "engine/render/Material.h"
#include "game/Base/LogicGame.h"
#include "game/Obstacle/Barrel.h"
#include "zedad/Core/ManagerEvent.h"

using Vedeva::LogicGame;

void BarrelPiece::Break(float t) {
    Obstacle::Break(t);
    engine::Ref<BarrelPiece> self(this);
    LogicGame::SetTime(t, [self] {
        if (self) self->Hit();
    });
    // The flicker fills the last 30 percent: with t = 2 it starts at 1.4 s and lasts 0.6 s, up to
    // the hit.
    LogicGame::SetTime(t - 0.3f * t, [self, t] {
        if (!self) return;
        for (auto& m : self->mats) self->Flicker(m.Get(), 0.3f * t);
    });
}

void BarrelPiece::Hit() {
    ShowEffect();
    UnActiveModel();
    Zedad::ManagerEvent::RaiseEvent(Zedad::EventCMD::EVENT_PLAYER_HIT, 1);
    if (barrel) barrel->Explosion(this);
    else engine::Debug::LogError("BarrelPiece '" + gameObject()->name() + "': not listed in any barrel");
}

void BarrelPiece::Flicker(engine::Material* mat, float time) {
    if (mat == nullptr) return;
    if (!mat->HasProperty("_EmissionColor")) {
        engine::Debug::LogWarning("Material này không có thuộc tính _EmissionColor");
        return;
    }
    engine::Ref<engine::Material> m(mat);
    const engine::Color initial = mat->GetColor("_EmissionColor");
    mat->EnableKeyword("_EMISSION");
    // The flicker can stop on white, so the done action puts the initial colour back. Ticks
    // alternate, white first.
    LogicGame::SetTime(
        time,
        [m, initial] {
            if (m) m->SetColor("_EmissionColor", initial);
        },
        [m, initial, toggle = false](float, float) mutable {
            if (!m) return;
            const bool was = toggle;
            toggle = !was;
            m->SetColor("_EmissionColor", was ? initial : engine::Color(1, 1, 1, 1));
        },
        0.05f);
}

void BarrelPiece::EffectExplode() {
    ShowEffect();
    UnActiveModel();
}
