#include "game/Obstacle/Barrel.h"

#include "engine/base/Log.h"
#include "game/Base/LogicGame.h"
#include "game/Obstacle/BarrelPiece.h"

void Barrel::Start() {
    for (auto& p : pieces)
        if (p) p->barrel = this;
}

void Barrel::Explosion(BarrelPiece* piece) {
    engine::Ref<Barrel> self(this);
    float delay = 0.05f;
    for (size_t i = 0; i < pieces.size(); ++i) {
        if (pieces[i].Get() == piece) continue;
        Vedeva::LogicGame::SetTime(delay, [self, i] {
            if (!self || i >= self->pieces.size()) return;
            // Taken at this moment, whatever its state: a piece that already went off plays its effect again.
            BarrelPiece* p = self->pieces[i].Get();
            if (p == nullptr) return;
            p->ShowEffect();
            p->UnActiveModel();
        });
        delay += 0.05f;
    }
}
