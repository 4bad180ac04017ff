#pragma once
// Waypoint nodes linked to their neighbours, and the fewest-hops search between two of them with a
// process-wide cache of every path found. Nodes are compared by ID.
#include <memory>
#include <mutex>
#include <vector>

#include "engine/core/Ref.h"
#include "zedad/Kit/IdComponent.h"

namespace Zedad {

enum class MapPathEvent : int { NONE = 0, CHECK_BACK = 1, WAIT = 2, END = 3 };

class MapPath;
// A found path, start and goal included. Cached paths are shared: callers must not change them.
using MapPathList = std::shared_ptr<const std::vector<engine::Ref<MapPath>>>;

struct FindData {
    int from = 0;
    int to = 0;
    MapPathList foundPath;
};

class MapPath : public IdComponent {
public:
    MapPathEvent mapPathEvent = MapPathEvent::NONE;
    // Neighbours reachable from this node (a link is one-way unless the neighbour lists this node too).
    std::vector<engine::Ref<MapPath>> ConnectTo;

    // The path from `From` to `To` with the fewest hops, or a new empty list when both have one ID or
    // `To` cannot be reached. Main thread (it reads the scene's nodes).
    static MapPathList FindPathNew(MapPath* From, MapPath* To);

    // What a search needs, taken from the scene on the main thread so that the search itself can run
    // on any thread: node IDs, links by index, and the node handles (copied, never dereferenced).
    struct Graph {
        std::vector<int> ids;
        std::vector<std::vector<int>> links;
        std::vector<engine::Ref<MapPath>> nodes;
        int generation = 0;  // of the cache when the snapshot was taken
    };
    static Graph Snapshot(MapPath* From);
    // The breadth-first search over a snapshot whose node 0 is the start; safe on any thread (the cache
    // is read and appended under one lock).
    static MapPathList Search(const Graph& graph, int toId);

    // A copy of the cache, read under its lock.
    static std::vector<FindData> listCache();
    // The cache keeps the paths found most recently, up to this many; a scene load empties it.
    static constexpr size_t kMaxCachedPaths = 1024;
    static void ClearCache();

    // Editor drawing: each link, green when the neighbour links back, blue when one-way.
    struct Line {
        engine::Ref<MapPath> to;
        bool twoWay = false;
    };
    std::vector<Line> GizmoLines() const;

private:
    static std::mutex& CacheLock();
    static std::vector<FindData>& Cache();
    static int& CacheGeneration();
    static MapPathList FromCache(int fromId, int toId);
};

}  // namespace Zedad
