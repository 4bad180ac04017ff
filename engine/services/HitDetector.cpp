/*
 * Formats hits as text and passes each reported hit to the listeners in the order they were added.
 */
#include "engine/services/HitDetector.h"

#include <exception>

#include "engine/base/Log.h"

namespace engine {

std::string PaintHit::ToString() const {
    GameObject* go = gameObject.Get();
    return (go ? go->name() : std::string("None")) + " at " + point.ToString();
}

void NearbyHitDetector::ReportHit(const PaintHit& hit) {
    // Stored before the calls, so a listener reading cachedHit already sees this hit.
    cachedHit = hit;
    auto listeners = mListeners;  // a listener may add another
    for (auto& l : listeners) {
        try {
            l(hit);
        } catch (const std::exception& e) {
            Debug::LogException(e, "NearbyHitDetector listener");
        }
    }
}

}  // namespace engine
