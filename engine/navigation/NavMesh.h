#pragma once
// Navigation: walkable ground and the agents that walk on it. Content marks the ground out as boxes
// (where an editor would bake a mesh); a point is on the navigation mesh when it lies in one of them.
// Agents walk straight to their destination over it; there is no path search around obstacles.
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Bounds.h"
#include "engine/math/Vector3.h"

namespace engine {

class NavMesh {
public:
    // Adds a walkable box; returns its id for RemoveArea. Boxes with a non-finite or negative size are
    // refused with an error (id 0).
    static int AddArea(const Bounds& area);
    static void RemoveArea(int id);
    // Drops every area (the engine reset does it too).
    static void ClearAreas();
    // The point lies in a walkable box (faces included).
    static bool Contains(const Vector3& point);
};

// Walks its object to a destination on the navigation mesh at `speed` units per second of scaled frame
// time, after the frame's update callbacks. A step that would leave the mesh is not taken: the agent
// stays where it is and drops its path. A stopped agent keeps its path and stands still until it is
// let go again.
class NavMeshAgent : public Behaviour {
public:
    NavMeshAgent() = default;
    NavMeshAgent(const NavMeshAgent&) = default;

    float speed() const { return mSpeed; }
    // Non-negative and finite; other values are refused with an error.
    void SetSpeed(float unitsPerSecond);
    float stoppingDistance() const { return mStoppingDistance; }
    void SetStoppingDistance(float distance);

    // Live (enabled, on an active object) and standing on the navigation mesh.
    bool isOnNavMesh() const;
    // Sets a destination for an agent on the mesh; false (with an error) when the agent is not on it,
    // false (with a warning) when the destination is not.
    bool SetDestination(const Vector3& target);
    Vector3 destination() const { return mDestination; }
    bool hasPath() const { return mHasPath; }
    // Straight-line distance left (0 without a path).
    float remainingDistance() const;
    void ResetPath();
    bool isStopped() const { return mStopped; }
    // Only for an agent on the mesh; otherwise an error is logged and nothing changes.
    void SetIsStopped(bool stopped);
    // Units per second moved in the last frame.
    Vector3 velocity() const { return mVelocity; }
    // Puts the agent at `position` at once (dropping its path); false when that is not on the mesh.
    bool Warp(const Vector3& position);

    // One frame of walking (the frame pass calls it).
    void Walk(float dt);

protected:
    void InternalEnable() override;
    void InternalDisable(bool ownerDeactivated) override;

private:
    float mSpeed = 3.5f;
    float mStoppingDistance = 0.0f;
    Vector3 mDestination;
    bool mHasPath = false;
    bool mStopped = false;
    Vector3 mVelocity;
};

}  // namespace engine
