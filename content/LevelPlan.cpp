#include "content/LevelPlan.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"

namespace content {

namespace {

// A small fixed generator so a plan depends only on its level and seed, never on what else drew
// random numbers before.
class PlanRandom {
public:
    explicit PlanRandom(uint64_t seed) : mState(seed * 0x9E3779B97F4A7C15ull + 0x632BE59BD9B4E019ull) {}
    uint64_t Next() {
        uint64_t z = (mState += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // Uniform in [0, 1).
    float Value() { return static_cast<float>(Next() >> 40) / static_cast<float>(1ull << 24); }
    float Range(float lo, float hi) { return lo + (hi - lo) * Value(); }
    // Uniform in [0, n).
    int Index(int n) { return n <= 0 ? 0 : static_cast<int>(Next() % static_cast<uint64_t>(n)); }

private:
    uint64_t mState;
};

// The curve of the six levels. The drill has 5 hit points and 30 s of fuel from the launch. Barrels and
// skeletons always cost one hit point each; every falling stone costs one unless the player slows the
// drill by steering as it comes down. Blocks and crystals only hold the drill up. Each level is short
// enough that a drill steered well reaches the end with fuel left.
const std::vector<Difficulty>& Table() {
    static const std::vector<Difficulty> table = {
        // level, blocks, crystals, barrels, skeletons, {stones per rockfall}, coin rows,
        // break times of block, crystal, barrel, skeleton stop, end obstacle
        // 1: anyone who launches wins. One stone and nothing else that hurts: a drill never steered
        //    still ends with 4 hit points.
        {1, 3, 1, 0, 0, {1}, 6, 0.5f, 1.0f, 0.6f, 1.0f, 1.5f},
        // 2: the first barrel and the first rockfall (two stones). Never steered, the drill still wins,
        //    with 2 hit points; dodging the rockfall keeps 4.
        {2, 3, 1, 1, 0, {2}, 7, 0.6f, 1.0f, 0.6f, 1.0f, 1.6f},
        // 3: from here a drill that is never steered loses: five stones and a barrel are six hits. Dodge
        //    the stones and only the barrel hurts.
        {3, 3, 1, 1, 0, {2, 2, 1}, 8, 0.6f, 1.0f, 0.6f, 1.0f, 1.8f},
        // 4: the first skeleton: two hits cannot be avoided, five stones can.
        {4, 3, 2, 1, 1, {2, 1, 2}, 8, 0.6f, 1.1f, 0.6f, 1.2f, 1.8f},
        // 5: three rockfalls of two: an undodged rockfall leaves the drill 1 hit point.
        {5, 4, 2, 1, 1, {2, 2, 2}, 9, 0.6f, 1.1f, 0.7f, 1.2f, 2.0f},
        // 6: three unavoidable hits: one undodged rockfall loses the level.
        {6, 4, 2, 2, 1, {2, 2, 2}, 10, 0.6f, 1.2f, 0.7f, 1.2f, 2.0f},
    };
    return table;
}

struct Interval {
    float from, to;
    float length() const { return to - from; }
};

}  // namespace

const char* ItemKindName(ItemKind kind) {
    switch (kind) {
        case ItemKind::Block: return "block";
        case ItemKind::Crystal: return "crystal";
        case ItemKind::Barrel: return "barrel";
        case ItemKind::Skeleton: return "skeleton";
        case ItemKind::FallingStone: return "falling stone";
        case ItemKind::CoinRow: return "coins";
        case ItemKind::EndObstacle: return "end obstacle";
    }
    return "?";
}

Difficulty DifficultyOf(int level) {
    if (level < 1 || level > 6) {
        engine::Debug::LogError("Level " + std::to_string(level) + " does not exist; level 1 is used");
        level = 1;
    }
    return Table()[static_cast<size_t>(level - 1)];
}

int UnavoidableHits(const Difficulty& d) { return d.barrels + d.skeletons; }

float LastZ(const LevelItem& item) {
    return item.kind == ItemKind::FallingStone ? item.z + kRockfallSpacing * static_cast<float>(item.count - 1) : item.z;
}

int FallingStones(const Difficulty& d) {
    int n = 0;
    for (int stones : d.rockfalls) n += stones;
    return n;
}

LevelPlan MakeLevelPlan(int level, uint32_t seed) {
    LevelPlan plan;
    plan.difficulty = DifficultyOf(level);
    plan.level = plan.difficulty.level;
    const Difficulty& d = plan.difficulty;
    PlanRandom rng((static_cast<uint64_t>(seed) << 8) ^ static_cast<uint64_t>(plan.level));

    // The objects that halt or hurt the drill, in a shuffled order.
    std::vector<LevelItem> hazards;
    auto add = [&hazards](ItemKind kind, int n, float time, float delay = 0, int count = 0) {
        for (int i = 0; i < n; ++i) hazards.push_back(LevelItem{kind, 0, time, delay, count});
    };
    add(ItemKind::Block, d.blocks, d.blockTime);
    add(ItemKind::Crystal, d.crystals, d.crystalTime);
    // Three pieces side by side; the drill meets the middle one.
    add(ItemKind::Barrel, d.barrels, d.barrelTime, 0, 3);
    // The blow comes well inside the stop, so every skeleton strikes once.
    add(ItemKind::Skeleton, d.skeletons, d.skeletonStop, d.skeletonStop * 0.4f);
    for (size_t i = hazards.size(); i > 1; --i) std::swap(hazards[i - 1], hazards[rng.Index(static_cast<int>(i))]);

    // Rockfalls spread evenly over the course after the launch boost, with room around each.
    std::vector<LevelItem> stones;
    const int rockfalls = static_cast<int>(d.rockfalls.size());
    const float stoneFrom = kFirstStoneZ;
    const float stoneTo = kCourseEndZ - kStoneClearAfter;
    for (int i = 0; i < rockfalls; ++i) {
        const int n = d.rockfalls[static_cast<size_t>(i)];
        const float length = kRockfallSpacing * static_cast<float>(n - 1);
        const float slot = (stoneTo - stoneFrom) / static_cast<float>(rockfalls);
        const float jitter = std::min(3.0f, 0.25f * (slot - length));
        const float z = stoneFrom + slot * static_cast<float>(i) + 0.5f * (slot - length) + rng.Range(-jitter, jitter);
        stones.push_back(LevelItem{ItemKind::FallingStone, std::round(z), 0, 0, n});
    }
    // What is left of the course between the stones' clear zones takes the hazards, shared out by length.
    std::vector<Interval> free;
    float at = kCourseStartZ;
    for (const LevelItem& s : stones) {
        free.push_back({at, s.z - kStoneClearBefore});
        at = LastZ(s) + kStoneClearAfter;
    }
    free.push_back({at, kCourseEndZ});
    float total = 0;
    for (const Interval& iv : free) total += std::max(0.0f, iv.length());
    std::vector<int> share(free.size(), 0);
    int given = 0;
    for (size_t i = 0; i < free.size(); ++i) {
        share[i] = static_cast<int>(std::floor(hazards.size() * std::max(0.0f, free[i].length()) / total));
        given += share[i];
    }
    // Largest intervals first take the remainder.
    while (given < static_cast<int>(hazards.size())) {
        size_t best = 0;
        float bestRoom = -1;
        for (size_t i = 0; i < free.size(); ++i) {
            float room = free[i].length() / static_cast<float>(share[i] + 1);
            if (room > bestRoom) {
                bestRoom = room;
                best = i;
            }
        }
        ++share[best];
        ++given;
    }
    size_t next = 0;
    for (size_t i = 0; i < free.size(); ++i) {
        const float step = free[i].length() / static_cast<float>(std::max(1, share[i]));
        for (int j = 0; j < share[i]; ++j) {
            LevelItem item = hazards[next++];
            const float jitter = std::min(1.0f, step * 0.15f);
            item.z = free[i].from + step * (static_cast<float>(j) + 0.5f) + rng.Range(-jitter, jitter);
            plan.items.push_back(item);
        }
    }
    for (const LevelItem& s : stones) plan.items.push_back(s);
    std::sort(plan.items.begin(), plan.items.end(), [](const LevelItem& a, const LevelItem& b) { return a.z < b.z; });

    // Coins fill gaps between objects (and the run-up before the first one).
    std::vector<Interval> gaps;
    float prev = kSlingZ + 4.0f;
    for (const LevelItem& item : plan.items) {
        if (item.z - prev > 4.0f) gaps.push_back({prev + 1.5f, item.z - 1.5f});
        prev = LastZ(item);
    }
    if (kEndObstacleZ - prev > 4.0f) gaps.push_back({prev + 1.5f, kEndObstacleZ - 1.5f});
    std::vector<LevelItem> rows;
    for (int r = 0; r < d.coinRows && !gaps.empty(); ++r) {
        int g = rng.Index(static_cast<int>(gaps.size()));
        Interval iv = gaps[g];
        gaps.erase(gaps.begin() + g);
        const int count = std::max(1, std::min(5, static_cast<int>(iv.length() / 1.2f)));
        rows.push_back(LevelItem{ItemKind::CoinRow, iv.from + 0.5f * (iv.length() - 1.2f * (count - 1)), 0, 0, count});
    }
    for (const LevelItem& row : rows) plan.items.push_back(row);
    std::sort(plan.items.begin(), plan.items.end(), [](const LevelItem& a, const LevelItem& b) { return a.z < b.z; });

    plan.items.push_back(LevelItem{ItemKind::EndObstacle, kEndObstacleZ, d.endTime, 0, 0});
    return plan;
}

}  // namespace content
