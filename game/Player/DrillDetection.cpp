/*
 * Logs the touched object's name, or None without one, and on request the detector's cached hit
 * text, empty when no detector is set.
 */
#include "game/Player/DrillDetection.h"

#include "engine/base/Log.h"

void DrillDetection::HandleHit(const engine::PaintHit& hit) {
    engine::GameObject* go = hit.gameObject.Get();
    engine::Debug::Log(std::string("Mũi khoan đang chạm vào: ") + (go ? go->name() : std::string("None")));
}

void DrillDetection::Deb() {
    std::string text = detector ? detector->CachedHitText() : std::string();
    engine::Debug::Log("Mũi khoan đang chạm vào:" + text);
}
