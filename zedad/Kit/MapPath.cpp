/*
 * Finds fewest-hops paths between waypoint nodes and remembers them for the whole process.
 * FindPathNew tries the cache, then takes a Snapshot of the reachable nodes and passes it to
 * Search, which works on indexes and IDs alone. The cache and its generation number are shared
 * between threads and guarded by one lock. Clearing raises the generation, so a search begun on an
 * older snapshot still returns its path but does not store it.
 */
#include "zedad/Kit/MapPath.h"

#include <deque>
#include <unordered_map>
#include <unordered_set>

#include "engine/base/FrameHooks.h"
#include "engine/core/Scene.h"

namespace Zedad {

namespace {
// Paths found in earlier scenes name nodes that are gone, so every scene load and every engine reset
// empties the cache. Registered when the program starts, on the main thread.
void ClearOnLoad() {
    engine::SceneManager::sceneLoaded().Add(
        engine::Delegate<void(engine::Scene*, engine::LoadSceneMode)>(
            [](engine::Scene*, engine::LoadSceneMode) { MapPath::ClearCache(); }));
}
[[maybe_unused]] const bool kCacheHooksAdded = [] {
    ClearOnLoad();
    engine::AddResetHook([] {
        MapPath::ClearCache();
        ClearOnLoad();  // the reset dropped every load listener
    });
    return true;
}();
}  // namespace

std::mutex& MapPath::CacheLock() {
    // Allocated once and never destroyed, so the lock stays usable while other static objects are
    // torn down at exit.
    static auto* lock = new std::mutex();
    return *lock;
}

std::vector<FindData>& MapPath::Cache() {
    static auto* cache = new std::vector<FindData>();
    return *cache;
}

int& MapPath::CacheGeneration() {
    static int generation = 0;
    return generation;
}

void MapPath::ClearCache() {
    std::lock_guard guard(CacheLock());
    Cache().clear();
    ++CacheGeneration();
}

std::vector<FindData> MapPath::listCache() {
    std::lock_guard guard(CacheLock());
    return Cache();
}

MapPathList MapPath::FromCache(int fromId, int toId) {
    std::lock_guard guard(CacheLock());
    for (const FindData& f : Cache())
        if (f.from == fromId && f.to == toId) return f.foundPath;
    // Null means a cache miss, which callers tell apart from the empty list that means no path.
    return nullptr;
}

MapPath::Graph MapPath::Snapshot(MapPath* From) {
    Graph g;
    if (From == nullptr) return g;
    std::unordered_map<const MapPath*, int> index;
    std::vector<MapPath*> order;
    auto add = [&](MapPath* n) {
        // A node gets its index when first met and keeps it, so loops and shared neighbours are
        // listed once.
        auto [it, fresh] = index.emplace(n, static_cast<int>(order.size()));
        if (fresh) order.push_back(n);
        return it->second;
    };
    add(From);
    // The list grows while it is walked, hence the index loop. Links are pushed in the same order,
    // so links[i] belongs to order[i]: with A to B and C, and B to C, the order is A, B, C and the
    // links are {1, 2}, {2}, {}.
    for (size_t i = 0; i < order.size(); ++i) {
        MapPath* node = order[i];
        std::vector<int> links;
        for (const auto& ref : node->ConnectTo)
            if (MapPath* next = ref.Get()) links.push_back(add(next));
        g.links.push_back(std::move(links));
    }
    for (MapPath* n : order) {
        g.ids.push_back(n->ID);
        g.nodes.emplace_back(n);
    }
    std::lock_guard guard(CacheLock());
    g.generation = CacheGeneration();
    return g;
}

MapPathList MapPath::Search(const Graph& graph, int toId) {
    auto empty = [] { return std::make_shared<const std::vector<engine::Ref<MapPath>>>(); };
    if (graph.ids.empty()) return empty();
    const int fromId = graph.ids[0];
    if (fromId == toId) return empty();
    if (MapPathList cached = FromCache(fromId, toId)) return cached;

    // The start is not marked at first, so a path may pass through it again; every other ID enters
    // the queue at most once.
    std::unordered_set<int> visited;
    std::deque<std::vector<int>> queue;
    queue.push_back({0});
    // Paths leave the queue shortest first, so the first one to reach the goal has the fewest
    // hops. IDs are marked when queued rather than when taken out, which keeps a second route to
    // the same node from being queued.
    while (!queue.empty()) {
        std::vector<int> path = std::move(queue.front());
        queue.pop_front();
        for (int next : graph.links[static_cast<size_t>(path.back())]) {
            const int id = graph.ids[static_cast<size_t>(next)];
            if (!visited.insert(id).second) continue;
            std::vector<int> longer = path;
            longer.push_back(next);
            if (id == toId) {
                auto found = std::make_shared<std::vector<engine::Ref<MapPath>>>();
                for (int i : longer) found->push_back(graph.nodes[static_cast<size_t>(i)]);
                MapPathList result = found;
                // The cache is scanned directly below because FromCache takes this same
                // non-recursive mutex and would deadlock.
                std::lock_guard guard(CacheLock());
                // A search of a scene that has been unloaded meanwhile is not remembered.
                if (graph.generation != CacheGeneration()) return result;
                // Another search may have found the same pair meanwhile: keep the first one cached.
                for (const FindData& f : Cache())
                    if (f.from == fromId && f.to == toId) return f.foundPath;
                auto& cache = Cache();
                // Entries are appended, so the front is the oldest; at 1024 paths it makes room
                // for the new one.
                if (cache.size() >= kMaxCachedPaths) cache.erase(cache.begin());
                cache.push_back({fromId, toId, result});
                return result;
            }
            queue.push_back(std::move(longer));
        }
    }
    // An unreachable goal is not cached, so asking again repeats the whole search.
    return empty();
}

MapPathList MapPath::FindPathNew(MapPath* From, MapPath* To) {
    if (From == nullptr || To == nullptr || From->ID == To->ID)
        return std::make_shared<const std::vector<engine::Ref<MapPath>>>();
    // Checked before the snapshot so that a known pair avoids walking the graph.
    if (MapPathList cached = FromCache(From->ID, To->ID)) return cached;
    return Search(Snapshot(From), To->ID);
}

std::vector<MapPath::Line> MapPath::GizmoLines() const {
    std::vector<Line> lines;
    for (const auto& ref : ConnectTo) {
        MapPath* n = ref.Get();
        if (n == nullptr) continue;
        // The neighbour's own links are searched for this node; finding it makes the line two-way.
        bool back = false;
        for (const auto& r : n->ConnectTo)
            if (r.Get() == this) back = true;
        lines.push_back({ref, back});
    }
    return lines;
}

}  // namespace Zedad
