#pragma once
// Debug helper: logs what the drill bit touches, as reported by the nearby-hit detector.
#include "engine/core/Ref.h"
#include "engine/core/ScriptBehaviour.h"
#include "engine/services/HitDetector.h"

class DrillDetection : public engine::ScriptBehaviour {
public:
    engine::Ref<engine::NearbyHitDetector> detector;

    void HandleHit(const engine::PaintHit& hit);
    void Deb();
};
