#pragma once
// An explosive barrel made of BarrelPiece obstacles; a piece that blows sets off the others in turn.
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/ScriptBehaviour.h"

class BarrelPiece;

class Barrel : public engine::ScriptBehaviour {
public:
    // In the order in which they go off.
    std::vector<engine::Ref<BarrelPiece>> pieces;

    void Start() override;
    // Sets off every piece but `piece`, 0.05 s apart.
    void Explosion(BarrelPiece* piece);
};
