/*
 * Turns a queued point or a searched waypoint path into the start, end and duration of one move. A
 * point goes straight from UpdatePath through InitMove to PrepareMove. A node path takes longer:
 * UpdatePath clears the old nodes and queues a background search, and a frame hook later copies
 * the result into the mover and calls InitMove. The queue is shared by all movers and has no lock,
 * so it must be used from the main thread only.
 */
#include "zedad/Kit/AutoMoving.h"

#include <memory>
#include <mutex>

#include "engine/base/FrameHooks.h"
#include "engine/base/Log.h"
#include "engine/threading/Task.h"
#include "zedad/Core/Ez.h"

namespace Zedad {

namespace {
// Background searches waiting to be applied on the main thread, polled with the other async work.
struct PendingSearch {
    engine::TaskOf<MapPathList> task;
    engine::Ref<AutoMovingMapPath> mover;
    std::string fromName;
    std::string toName;
};

// The first call creates the list and registers both hooks, once. The list is never freed, so the
// pointer the hooks captured stays valid.
std::vector<PendingSearch>& Pending() {
    static auto* list = [] {
        auto* l = new std::vector<PendingSearch>();
        engine::AddFrameHook(engine::FrameHookPoint::AsyncPoll, [l](float) {
            auto& pending = *l;
            for (size_t i = 0; i < pending.size();) {
                if (!pending[i].task.IsCompleted()) {
                    ++i;
                    continue;
                }
                // The entry is moved out before the erase, which shifts the later ones down: when
                // the first of three is done, the second lands at index 0. That is why `i` does
                // not advance here.
                PendingSearch done = std::move(pending[i]);
                pending.erase(pending.begin() + static_cast<std::ptrdiff_t>(i));
                AutoMovingMapPath* mover = done.mover.Get();
                // The mover may be gone by the time its search ends; the result is then dropped.
                if (mover == nullptr) continue;
                // A search that threw ends this update: the path stays empty and the mover as it was.
                if (done.task.IsFaulted()) {
                    engine::Debug::LogError("AutoMovingMapPath: path search failed: " +
                                            done.task.ExceptionMessage());
                    continue;
                }
                MapPathList path = done.task.Result();
                if (path)
                    for (const auto& node : *path) mover->listMapPath.push_back(node);
                if (!mover->listMapPath.empty()) {
                    mover->InitMove();
                } else {
                    engine::Debug::LogError("Stuck " + mover->name() + " From: " + done.fromName +
                                            " To: " + done.toName);
                    mover->Moving = false;
                }
            }
        });
        engine::AddResetHook([l] {
            // Waiting first means that no queued search is still running once the list has been
            // cleared.
            for (auto& p : *l) p.task.Wait();
            l->clear();
        });
        return l;
    }();
    return *list;
}
}  // namespace

// With Speed 6 and 5 queued points the rate is 6 x 1.5 = 9, so a distance of 18 takes 2 seconds.
bool AutoMoving::PrepareMove(const engine::Vector3& to) {
    From = transform()->position();
    To = to;
    currentTime = 0.0f;
    const float rate = Speed * (static_cast<float>(listPath.size()) * 0.1f + 1.0f);
    // Written as a negated test so that NaN is refused along with zero and negative rates, before
    // the division below.
    if (!(rate > 0.0f)) {
        engine::Debug::LogError("AutoMoving: speed " + std::to_string(Speed) + " cannot move " + name());
        totalTime = 0.0f;
        Moving = false;
        return false;
    }
    totalTime = Ez::GetDistance3D(From, To) / rate;
    Moving = true;
    return true;
}

void AutoMoving::UpdatePath(const engine::Vector3& v) {
    listPath.push_back(v);
    while (listPath.size() > 10) {
        listPath.erase(listPath.begin());
        transform()->SetPosition(listPath.front());
    }
    InitMove();
}

void AutoMoving::InitMove() {
    if (listPath.empty()) {
        Moving = false;
        return;
    }
    PrepareMove(listPath.front());
}

void AutoMovingMapPath::UpdatePath(MapPath* from, MapPath* to) {
    listMapPath.clear();
    PendingSearch search;
    search.mover = this;
    search.fromName = from ? from->name() : std::string("none");
    search.toName = to ? to->name() : std::string("none");
    // The scene's nodes are read here, on the main thread; the search itself runs on the pool.
    if (from == nullptr || to == nullptr || from->ID == to->ID) {
        // Even a trivial case goes through the queue as an empty result, so it too ends in a later
        // frame, with the "Stuck" message and Moving off.
        search.task = engine::TaskOf<MapPathList>::Run(
            [] { return std::make_shared<const std::vector<engine::Ref<MapPath>>>(); });
    } else {
        MapPath::Graph graph = MapPath::Snapshot(from);
        const int toId = to->ID;
        search.task = engine::TaskOf<MapPathList>::Run(
            [graph = std::move(graph), toId] { return MapPath::Search(graph, toId); });
    }
    Pending().push_back(std::move(search));
}

void AutoMovingMapPath::InitMove() {
    MapPath* first = listMapPath.empty() ? nullptr : listMapPath.front().Get();
    if (first == nullptr) {
        Moving = false;
        return;
    }
    PrepareMove(first->transform()->position());
}

size_t AutoMovingMapPath::PendingSearches() {
    return Pending().size();
}

}  // namespace Zedad
