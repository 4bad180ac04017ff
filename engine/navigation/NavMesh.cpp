/*
 * Keeps one shared list of walkable boxes and of enabled agents, and moves those agents once per
 * frame. Adding an area or enabling an agent installs the frame and reset hooks on first use. The
 * frame hook then calls Walk on each live agent, which steps straight towards its destination and
 * checks the new position against the boxes. A reset replaces the shared state as a whole, so
 * areas, agents and the id counter start afresh.
 */
#include "engine/navigation/NavMesh.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/base/FrameHooks.h"
#include "engine/base/Log.h"
#include "engine/base/ReusedList.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

namespace engine {

namespace {
struct Area {
    int id;
    Bounds box;
};

struct Navigation {
    std::vector<Area> areas;
    int nextId = 1;
    std::vector<Ref<NavMeshAgent>> agents;
};

Navigation& Nav() {
    static Navigation nav;
    return nav;
}

bool Finite(const Vector3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

bool NonNegative(float v, const char* what) {
    if (std::isfinite(v) && v >= 0.0f) return true;
    Debug::LogError(std::string("NavMeshAgent.") + what + " must be a finite value of 0 or more");
    return false;
}

// Agents walk after the update callbacks, before the tween pass.
constexpr int kHookOrder = -50;

// The static initialiser runs once, so repeated calls do not add the hooks again, which would walk
// every agent several times a frame.
void EnsureInstalled() {
    static const bool installed = [] {
        AddFrameHook(
            FrameHookPoint::Tweens,
            [](float dt) {
                // A copy: a walk may switch agents off.
                static ReusedList<Ref<NavMeshAgent>> scratch;
                auto agents = scratch.Borrow();
                *agents = Nav().agents;
                // Each entry is checked just before its walk, because an earlier walk in the same
                // pass may have destroyed or disabled it.
                for (const Ref<NavMeshAgent>& r : *agents)
                    if (NavMeshAgent* a = r.Get(); a != nullptr && a->isLive()) a->Walk(dt);
            },
            kHookOrder);
        AddResetHook([] { Nav() = Navigation{}; });
        return true;
    }();
    (void)installed;
}
}  // namespace

int NavMesh::AddArea(const Bounds& area) {
    // Zero extents pass, so flat ground is allowed.
    if (!Finite(area.center) || !Finite(area.extents) || area.extents.x < 0.0f || area.extents.y < 0.0f ||
        area.extents.z < 0.0f) {
        Debug::LogError("NavMesh.AddArea: the area needs a finite centre and a finite size of 0 or more");
        return 0;
    }
    EnsureInstalled();
    Navigation& nav = Nav();
    nav.areas.push_back({nav.nextId, area});
    // Ids count up from 1, which leaves 0 free as the failure result. Removing areas does not free
    // their ids for reuse.
    return nav.nextId++;
}

// An unknown id, 0 included, removes nothing.
void NavMesh::RemoveArea(int id) {
    std::erase_if(Nav().areas, [id](const Area& a) { return a.id == id; });
}

void NavMesh::ClearAreas() { Nav().areas.clear(); }

bool NavMesh::Contains(const Vector3& point) {
    const auto& areas = Nav().areas;
    return std::any_of(areas.begin(), areas.end(), [&](const Area& a) { return a.box.Contains(point); });
}

// ---- NavMeshAgent ----

void NavMeshAgent::SetSpeed(float unitsPerSecond) {
    if (NonNegative(unitsPerSecond, "speed")) mSpeed = unitsPerSecond;
}

void NavMeshAgent::SetStoppingDistance(float distance) {
    if (NonNegative(distance, "stoppingDistance")) mStoppingDistance = distance;
}

// The live test comes first, so the transform is not asked for when the agent is not live.
bool NavMeshAgent::isOnNavMesh() const { return isLive() && NavMesh::Contains(transform()->position()); }

bool NavMeshAgent::SetDestination(const Vector3& target) {
    if (!isOnNavMesh()) {
        Debug::LogError("NavMeshAgent.SetDestination: the agent on '" +
                        (gameObjectOrNull() ? gameObjectOrNull()->name() : std::string()) +
                        "' is not active on a navigation mesh");
        return false;
    }
    if (!Finite(target) || !NavMesh::Contains(target)) {
        Debug::LogWarning("NavMeshAgent.SetDestination: the destination is not on the navigation mesh");
        return false;
    }
    // Reached only after all checks, so a refused call keeps the former destination and path. The
    // stopped flag is left alone: a stopped agent accepts a destination but does not move yet.
    mDestination = target;
    mHasPath = true;
    return true;
}

// With a stopping distance set, this settles near that distance instead of 0. Arriving does not
// clear the path, so hasPath stays true.
float NavMeshAgent::remainingDistance() const {
    if (!mHasPath || gameObjectOrNull() == nullptr) return 0.0f;
    return Vector3::Distance(transform()->position(), mDestination);
}

void NavMeshAgent::ResetPath() {
    mHasPath = false;
    mVelocity = Vector3::Zero();
}

void NavMeshAgent::SetIsStopped(bool stopped) {
    if (!isOnNavMesh()) {
        Debug::LogError("NavMeshAgent.isStopped can only be set on an agent that is active on a navigation mesh ('" +
                        (gameObjectOrNull() ? gameObjectOrNull()->name() : std::string()) + "')");
        return;
    }
    mStopped = stopped;
}

bool NavMeshAgent::Warp(const Vector3& position) {
    // Refusal is silent and keeps the current path.
    if (!isLive() || !Finite(position) || !NavMesh::Contains(position)) return false;
    transform()->SetPosition(position);
    ResetPath();
    return true;
}

void NavMeshAgent::Walk(float dt) {
    // Cleared first, so every early return below reports a standing agent.
    mVelocity = Vector3::Zero();
    if (!mHasPath || mStopped || !(dt > 0.0f)) return;
    Transform* t = transform();
    const Vector3 from = t->position();
    const Vector3 toGo = mDestination - from;
    const float distance = toGo.Magnitude();
    if (distance <= mStoppingDistance) return;
    // Caps the last step at the stopping distance: at 3.5 units per second and dt 0.1 a step is
    // 0.35, but 2.1 away with a stopping distance of 2 it is only 0.1.
    const float step = std::min(mSpeed * dt, distance - mStoppingDistance);
    // The distance is above zero here, since it exceeds a stopping distance that is never
    // negative.
    const Vector3 next = from + toGo * (step / distance);
    // Only the end point of the step is tested, not the line leading to it.
    if (!NavMesh::Contains(next)) {
        ResetPath();
        return;
    }
    t->SetPosition(next);
    mVelocity = (next - from) / dt;
}

void NavMeshAgent::InternalEnable() {
    EnsureInstalled();
    auto& agents = Nav().agents;
    // A second entry for the same agent would walk it twice per frame.
    if (std::find(agents.begin(), agents.end(), this) == agents.end()) agents.emplace_back(this);
}

void NavMeshAgent::InternalDisable(bool) {
    // Also drops references whose agent is gone. The path is dropped too, so an agent enabled
    // again stands until it gets a new destination.
    std::erase_if(Nav().agents, [this](const Ref<NavMeshAgent>& r) { return !r || r.Get() == this; });
    ResetPath();
}

}  // namespace engine
