/*
 * Checks path finding over one-way waypoint links, and two movers, one fed with points and one
 * with nodes. MapPath::FindPathNew answers on the calling thread, while AutoMovingMapPath hands
 * its search to a pool and gets the result in a later engine step, so those tests call
 * WaitForSearches before they look at the mover. Both ways share one static cache with an entry
 * per start and goal, which has to be emptied when the scene is reloaded.
 */
#include <chrono>
#include <set>
#include <thread>
#include <vector>

#include "ZedadTestUtil.h"
#include "engine/base/Log.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "zedad/Kit/AutoMoving.h"
#include "zedad/Kit/MapPath.h"
#include "tests/support/Numbered.h"

using namespace Zedad;
using engine::Vector3;

namespace {
class WaypointTest : public ZedadTest {
protected:
    // The object is named after its ID, N3 for 3. Named looks nodes up by that name, and the error
    // text of a stuck walker prints it.
    MapPath* Node(int id, Vector3 pos = {}) {
        auto* go = engine::GameObject::Create(Numbered("N", id));
        go->transform()->SetPosition(pos);
        auto* n = go->AddComponent<MapPath>();
        n->ID = id;
        return n;
    }
    // Adds the link in one direction only; a two-way connection takes a second call with the nodes
    // swapped.
    static void Link(MapPath* a, MapPath* b) { a->ConnectTo.emplace_back(b); }
    static std::vector<int> Ids(const MapPathList& path) {
        std::vector<int> ids;
        for (auto& n : *path) ids.push_back(n->ID);
        return ids;
    }
    static MapPath* Named(int id) { return engine::GameObject::Find(Numbered("N", id))->GetComponent<MapPath>(); }
    // The searches run on the pool; a loaded machine (or a sanitizer) can hold them up for a while.
    void WaitForSearches() {
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (AutoMovingMapPath::PendingSearches() > 0 && std::chrono::steady_clock::now() < giveUp) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            // A finished search reaches its mover in an engine step, so the loop has to step as
            // well as sleep.
            Steps(1);
        }
        // A failing ASSERT leaves only this helper; the calling test still goes on.
        ASSERT_EQ(AutoMovingMapPath::PendingSearches(), 0u);
    }
};
}  // namespace

TEST_F(WaypointTest, FewestHopsOneWayLinksAndTheCache) {
    MapPath *a = Node(1), *b = Node(2), *c = Node(3);
    Link(a, b);
    Link(b, c);
    // Start equal to goal gives an empty list, not a path of one node. An empty result can
    // therefore mean "already there" as well as "no way".
    EXPECT_TRUE(MapPath::FindPathNew(a, a)->empty());
    EXPECT_TRUE(MapPath::listCache().empty());

    MapPathList first = MapPath::FindPathNew(a, c);
    EXPECT_EQ(Ids(first), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(MapPath::FindPathNew(a, c), first);  // the very cached list
    EXPECT_TRUE(MapPath::FindPathNew(c, a)->empty());
    EXPECT_TRUE(MapPath::FindPathNew(c, a)->empty());  // failures are not cached
    EXPECT_EQ(MapPath::listCache().size(), 1u);

    Link(a, c);  // a later link does not reach the cached answer
    // With the new link the shortest path has two nodes, so a size of 3 can only come from the
    // cache.
    EXPECT_EQ(MapPath::FindPathNew(a, c)->size(), 3u);
}

TEST_F(WaypointTest, AmongEquallyShortPathsTheFirstListedNeighbourWins) {
    MapPath *s = Node(1), *left = Node(2), *right = Node(3), *goal = Node(4);
    // Both routes take two hops, so the order of ConnectTo decides. right is linked first, which
    // gives 1, 3, 4 and not 1, 2, 4.
    Link(s, right);
    Link(s, left);
    Link(left, goal);
    Link(right, goal);
    EXPECT_EQ(Ids(MapPath::FindPathNew(s, goal)), (std::vector<int>{1, 3, 4}));
    // There is one line per outgoing link in ConnectTo order, so lines[0] is the link to right. It
    // becomes two-way once right links back.
    auto lines = s->GizmoLines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_FALSE(lines[0].twoWay);
    Link(right, s);
    EXPECT_TRUE(s->GizmoLines()[0].twoWay);
}

TEST_F(WaypointTest, PointMoverKeepsTenPointsAndSpeedsUpWithTheQueue) {
    auto* mover = engine::GameObject::Create("Mover")->AddComponent<AutoMoving>();
    mover->InitMove();
    EXPECT_FALSE(mover->Moving);
    mover->UpdatePath(Vector3(10, 0, 0));
    EXPECT_TRUE(mover->Moving);
    // One queued point raises the speed from 6 to 6 * 1.1 = 6.6, so the 10 units take about 1.52
    // s.
    EXPECT_NEAR(mover->totalTime, 10.0f / (6.0f * 1.1f), 1e-4f);
    // Nine more points fill the queue to ten. No engine step runs in this test, so only the
    // overflow below can change the position.
    for (int i = 2; i <= 10; ++i) mover->UpdatePath(Vector3(0, 0, static_cast<float>(i)));
    EXPECT_EQ(mover->transform()->position(), Vector3(0, 0, 0));
    mover->UpdatePath(Vector3(0, 0, 11));  // the 11th drops the first and places the mover at the second
    EXPECT_EQ(mover->listPath.size(), 10u);
    EXPECT_EQ(mover->transform()->position(), Vector3(0, 0, 2));
    EXPECT_EQ(mover->To, Vector3(0, 0, 2));

    engine::LogCapture log;
    // Travel time is distance divided by speed, which has no finite value at speed 0. InitMove
    // reports this and stays still although ten points are queued.
    mover->Speed = 0.0f;
    mover->InitMove();
    EXPECT_FALSE(mover->Moving);
    EXPECT_TRUE(log.Contains(engine::LogType::Error, "cannot move"));
}

TEST_F(WaypointTest, NodeMoverSearchesInTheBackgroundAndAppliesOnTheMainThread) {
    MapPath *a = Node(1, {3, 0, 4}), *b = Node(2), *c = Node(3);
    Link(a, b);
    Link(b, c);
    auto* mover = engine::GameObject::Create("Walker")->AddComponent<AutoMovingMapPath>();
    mover->UpdatePath(a, c);
    EXPECT_TRUE(mover->listMapPath.empty());  // returns at once
    WaitForSearches();
    ASSERT_EQ(mover->listMapPath.size(), 3u);
    EXPECT_TRUE(mover->Moving);
    EXPECT_EQ(mover->To, Vector3(3, 0, 4));  // the start node of the path
    // Node 1 at (3, 0, 4) is 5 units from the walker at the origin, so speed 6 gives 5 / 6 s,
    // without the factor 1.1 seen with AutoMoving.
    EXPECT_NEAR(mover->totalTime, 5.0f / 6.0f, 1e-4f);

    engine::LogCapture log;
    // The links lead only from 1 towards 3, so the way back fails. The earlier three-node path
    // must go as well, or the walker would carry on along it.
    mover->UpdatePath(c, a);
    WaitForSearches();
    EXPECT_TRUE(mover->listMapPath.empty());
    EXPECT_FALSE(mover->Moving);
    EXPECT_TRUE(log.Contains(engine::LogType::Error, "Stuck Walker From: N3 To: N1"));
}

TEST_F(WaypointTest, ConcurrentSearchesShareOneCacheEntryPerPair) {
    std::vector<MapPath*> ring;
    for (int i = 0; i < 40; ++i) ring.push_back(Node(i));
    // The modulo closes the ring by linking 39 to 0. Each node has a single exit, so the path from
    // i to 30 + i has 30 hops and 31 nodes.
    for (int i = 0; i < 40; ++i) Link(ring[static_cast<size_t>(i)], ring[static_cast<size_t>((i + 1) % 40)]);
    std::vector<AutoMovingMapPath*> movers;
    for (int i = 0; i < 16; ++i) {
        movers.push_back(engine::GameObject::Create("M")->AddComponent<AutoMovingMapPath>());
        // The modulo spreads sixteen movers over four pairs, 0 to 30 up to 3 to 33, so four
        // searches compete for the same cache entry.
        movers.back()->UpdatePath(ring[static_cast<size_t>(i % 4)], ring[static_cast<size_t>(30 + i % 4)]);
    }
    // The main thread asks for the same four pairs while pool searches may still be running.
    for (int i = 0; i < 4; ++i)
        MapPath::FindPathNew(ring[static_cast<size_t>(i)], ring[static_cast<size_t>(30 + i)]);
    WaitForSearches();
    for (auto* m : movers) EXPECT_EQ(m->listMapPath.size(), 31u);
    std::set<std::pair<int, int>> pairs;
    // insert reports false for a pair it already holds, so a second cache entry for the same pair
    // fails here.
    for (auto& f : MapPath::listCache()) EXPECT_TRUE(pairs.insert({f.from, f.to}).second);
    EXPECT_EQ(pairs.size(), 4u);
}

TEST_F(WaypointTest, AReloadedSceneIsSearchedAgainNotAnsweredWithTheGoneNodes) {
    // The builder runs again on the second load and makes new nodes with the same names and IDs. A
    // cached path from the first load would look right by ID yet refer to nodes that are gone.
    engine::SceneManager::Register("Maze", [this](engine::Scene&) {
        MapPath *a = Node(1), *b = Node(2, {0, 0, 5}), *c = Node(3);
        Link(a, b);
        Link(b, c);
        engine::GameObject::Create("Walker")->AddComponent<AutoMovingMapPath>();
    });
    auto walk = [this] {
        // Looked up on each call because the walker of the previous load went away with its scene.
        auto* mover = engine::FindObjectOfType<AutoMovingMapPath>();
        mover->UpdatePath(Named(1), Named(3));
        WaitForSearches();
        return mover;
    };
    engine::SceneManager::LoadSceneNow("Maze");
    ASSERT_EQ(walk()->listMapPath.size(), 3u);
    // Taken while the first scene is still loaded, for the late search at the end.
    MapPath::Graph before = MapPath::Snapshot(Named(1));

    engine::LogCapture log;
    engine::SceneManager::LoadScene("Maze");
    Steps(1);
    EXPECT_TRUE(MapPath::listCache().empty());
    AutoMovingMapPath* mover = walk();
    ASSERT_EQ(mover->listMapPath.size(), 3u);
    EXPECT_EQ(mover->listMapPath.front().Get(), Named(1));
    EXPECT_TRUE(mover->Moving);
    // Node 1 and the walker are both at the origin, so the first leg has length zero. That must
    // neither stop the walker nor log an error.
    EXPECT_EQ(mover->To, Vector3(0, 0, 0));
    EXPECT_EQ(log.Count(engine::LogType::Error), 0u);

    // A search of the old scene that ends after the load is not remembered.
    MapPath::ClearCache();
    // The snapshot still yields a path although its scene has been replaced. The cache was cleared
    // just before because walk had stored a result, so the next check speaks for this search
    // alone.
    EXPECT_EQ(MapPath::Search(before, 3)->size(), 3u);
    EXPECT_TRUE(MapPath::listCache().empty());
}

TEST_F(WaypointTest, TheCacheKeepsOnlyTheMostRecentPaths) {
    constexpr int n = 40;  // 1560 ordered pairs, more than the cache holds
    std::vector<MapPath*> ring;
    for (int i = 0; i < n; ++i) ring.push_back(Node(i));
    for (int i = 0; i < n; ++i) Link(ring[static_cast<size_t>(i)], ring[static_cast<size_t>((i + 1) % n)]);
    MapPathList oldest;
    MapPathList newest;
    for (MapPath* from : ring)
        for (MapPath* to : ring) {
            if (from == to) continue;
            // The first pair asked for is 0 to 1 and the last is 39 to 38, since 39 to 39 is
            // skipped. The checks below rely on this order.
            newest = MapPath::FindPathNew(from, to);
            if (!oldest) oldest = newest;
        }
    EXPECT_EQ(MapPath::listCache().size(), MapPath::kMaxCachedPaths);
    EXPECT_EQ(MapPath::FindPathNew(ring[n - 1], ring[n - 2]), newest);
    MapPathList again = MapPath::FindPathNew(ring[0], ring[1]);  // dropped, so searched anew
    // oldest still holds the first list, so a different pointer means a newly built list and not a
    // reused address.
    EXPECT_NE(again, oldest);
    EXPECT_EQ(Ids(again), Ids(oldest));
}
