#pragma once
// The layout of a level as plain data: which objects stand where along the tunnel, and how tough they
// are. Levels get harder from 1 to 6 (LevelPlan.cpp gives the rule of each). The same level and seed
// always give the same plan.
#include <cstdint>
#include <string>
#include <vector>

namespace content {

enum class ItemKind { Block, Crystal, Barrel, Skeleton, FallingStone, CoinRow, EndObstacle };

const char* ItemKindName(ItemKind kind);

struct LevelItem {
    ItemKind kind = ItemKind::Block;
    float z = 0;         // world z of the object's centre on the drill's path (a row's or rockfall's first)
    float time = 0;      // break time (obstacles) or stop time (skeleton)
    float delay = 0;     // skeleton: time before its blow
    int count = 0;       // coin row: coins; barrel: pieces; falling stones: stones in the rockfall
};

// How many objects of each kind a level holds, and their break times.
struct Difficulty {
    int level = 1;
    int blocks = 0;
    int crystals = 0;
    int barrels = 0;
    int skeletons = 0;
    // Stones per rockfall; the stones of one rockfall hang kRockfallSpacing apart and come down together.
    std::vector<int> rockfalls;
    int coinRows = 0;
    float blockTime = 0.6f;
    float crystalTime = 1.0f;
    float barrelTime = 0.6f;
    float skeletonStop = 1.0f;
    float endTime = 1.5f;
};

// The difficulty of level 1..6; any other level is logged and gives level 1's.
Difficulty DifficultyOf(int level);

// Hit points a level costs when every falling stone is dodged (barrels and skeletons always strike once).
int UnavoidableHits(const Difficulty& d);
// Falling stones of the level: each hits a drill that runs under it at cruising speed.
int FallingStones(const Difficulty& d);

// The sling hangs the drill here; its handle is pulled straight back towards z = 0 (full power).
constexpr float kSlingZ = 4.0f;
// Where the level objects stand; the end obstacle is about 150 units of travel away, counting the pull.
constexpr float kCourseStartZ = 20.0f;
constexpr float kCourseEndZ = 140.0f;
constexpr float kEndObstacleZ = 148.0f;
// After the win the drill drives on at cruising speed; the tunnel runs on for ten minutes of that.
constexpr float kRunOutLength = 6000.0f;
// Nothing that halts the drill stands this close before a rockfall's first stone or after its last, so a
// drill at cruising speed is under the stones when they come down, and one slowed by steering sees them
// burst on the floor in front of it.
constexpr float kStoneClearBefore = 10.0f;
constexpr float kStoneClearAfter = 4.0f;
constexpr float kRockfallSpacing = 1.2f;
// The first stone comes after the launch boost has worn off.
constexpr float kFirstStoneZ = 34.0f;

// The z of a rockfall's last stone; the item's z for anything else.
float LastZ(const LevelItem& item);

struct LevelPlan {
    int level = 1;
    Difficulty difficulty;
    std::vector<LevelItem> items;  // ordered by z; the last one is the end obstacle
};

// Deterministic layout of level `level` for `seed`.
LevelPlan MakeLevelPlan(int level, uint32_t seed);

}  // namespace content
