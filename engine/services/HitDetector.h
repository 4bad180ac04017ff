#pragma once
// Stand-in for the mesh-painting package's nearby-hit detector: it keeps the last hit it reported and
// tells listeners of each new one. Nothing in the system paints; a scene or test reports hits.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/ScriptBehaviour.h"
#include "engine/math/Vector3.h"

namespace engine {

struct PaintHit {
    Ref<GameObject> gameObject;  // the object whose collider was hit
    Vector3 point;
    float distance = 0.0f;
    // "<object name> at (x, y, z)"; the name reads "None" once the object is gone.
    std::string ToString() const;
};

class NearbyHitDetector : public ScriptBehaviour {
public:
    NearbyHitDetector() = default;
    // A copy keeps the settings and the cached hit; listeners belong to the original.
    NearbyHitDetector(const NearbyHitDetector& other)
        : ScriptBehaviour(other), cachedHit(other.cachedHit), radius(other.radius) {}

    std::optional<PaintHit> cachedHit;  // the last hit; empty until one is reported
    float radius = 0.1f;                // how near counts as a hit

    // Caches the hit and calls every listener.
    void ReportHit(const PaintHit& hit);
    void ClearHit() { cachedHit.reset(); }
    // The cached hit's text, empty when there is none.
    std::string CachedHitText() const { return cachedHit ? cachedHit->ToString() : std::string(); }

    void AddHitListener(std::function<void(const PaintHit&)> listener) { mListeners.push_back(std::move(listener)); }

private:
    std::vector<std::function<void(const PaintHit&)>> mListeners;
};

}  // namespace engine
