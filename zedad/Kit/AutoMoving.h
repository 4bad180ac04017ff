#pragma once
// Movers that prepare a timed move towards the first of their queued points, or along the nodes of a
// waypoint path searched for in the background. They only prepare the move; nothing here advances it.
#include <vector>

#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"
#include "zedad/Kit/IdComponent.h"
#include "zedad/Kit/MapPath.h"

namespace Zedad {

class AutoMoving : public IdComponent {
public:
    std::vector<engine::Vector3> listPath;
    bool Moving = false;
    engine::Vector3 From;
    engine::Vector3 To;
    float currentTime = 0.0f;
    float totalTime = 0.0f;
    float Speed = 6.0f;
    float TurnRate = 3.0f;

    // Queues `v` (10 points at most: the oldest is dropped and the object placed at the new first one).
    virtual void UpdatePath(const engine::Vector3& v);
    virtual void InitMove();

protected:
    // Distance / (Speed x (queued points x 0.1 + 1)); a speed that gives no positive rate is refused.
    bool PrepareMove(const engine::Vector3& to);
};

class AutoMovingMapPath : public AutoMoving {
public:
    std::vector<engine::Ref<MapPath>> listMapPath;

    using AutoMoving::UpdatePath;
    // Replaces the node path by a newly searched one; the search runs in the background and the result
    // is applied on the main thread in a later frame.
    void UpdatePath(MapPath* from, MapPath* to);
    void InitMove() override;

    // Searches still running for movers (for tests and shutdown).
    static size_t PendingSearches();
};

}  // namespace Zedad
