#pragma once
// The layout of a level as plain data: which objects stand where along the tunnel, and how tough they
// are. Levels get harder from 1 to 6: more obstacles, longer breaks, barrels, skeletons and falling
// stones. The same level and seed always give the same plan.
#include <cstdint>
#include <string>
#include <vector>

namespace content {

enum class ItemKind { Block, Crystal, Barrel, Skeleton, FallingStone, CoinRow, EndObstacle };

const char* ItemKindName(ItemKind kind);

struct LevelItem {
    ItemKind kind = ItemKind::Block;
    float z = 0;         // world z of the object's centre on the drill's path
    float time = 0;      // break time (obstacles) or stop time (skeleton)
    float delay = 0;     // skeleton: time before its blow
    int count = 0;       // coin row: coins; barrel: pieces
};

// How many objects of each kind a level holds, and their break times.
struct Difficulty {
    int level = 1;
    int blocks = 0;
    int crystals = 0;
    int barrels = 0;
    int skeletons = 0;
    int fallingStones = 0;
    int coinRows = 0;
    float blockTime = 0.6f;
    float crystalTime = 0.8f;
    float barrelTime = 0.6f;
    float skeletonStop = 1.0f;
    float endTime = 1.5f;
};

// The difficulty of level 1..6; any other level is logged and gives level 1's.
Difficulty DifficultyOf(int level);

// Hit points a level costs when every falling stone is dodged (barrels and skeletons always strike once).
int UnavoidableHits(const Difficulty& d);

// Where the drill hangs on the sling and where the last obstacle stands (about 150 units of travel
// counting the pull back).
constexpr float kDrillStartZ = 0.0f;
constexpr float kCourseStartZ = 24.0f;
constexpr float kCourseEndZ = 136.0f;
constexpr float kEndObstacleZ = 146.0f;
// Falling stones keep this far from the objects before and after them, so the drill is never halted
// or slowed by something else while a stone drops in front of it.
constexpr float kStoneClearBefore = 14.0f;
constexpr float kStoneClearAfter = 8.0f;
// The first stone comes after the launch boost has worn off.
constexpr float kFirstStoneZ = 44.0f;

struct LevelPlan {
    int level = 1;
    Difficulty difficulty;
    std::vector<LevelItem> items;  // ordered by z; the last one is the end obstacle
};

// Deterministic layout of level `level` for `seed`.
LevelPlan MakeLevelPlan(int level, uint32_t seed);

}  // namespace content
