#pragma once
// The registry of live colliders and bodies and the contact state between steps (engine internal).
//
// Broad phase: colliders that no body carries keep their world shape until a transform above them or a
// setting of theirs changes (transforms report changes to watched chains), and sit in a grid of cells, so
// a step only looks near the carried colliders and a query only near its volume. Carried colliders, and
// shapes that may change unreported (mesh bounds read from the mesh), are measured anew at every step and
// query and swept against each other. Buffers are kept from step to step.
#include <cstdint>
#include <deque>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"
#include "engine/physics/PhysicsGeometry.h"

namespace engine {
class Collider;
class Rigidbody;
class Transform;
class GameObject;
}  // namespace engine

namespace engine::physics_detail {

// Static colliders by the grid cells their boxes cover.
class CellGrid {
public:
    struct Range {
        int lo[3] = {0, 0, 0};
        int hi[3] = {-1, -1, -1};
        bool operator==(const Range&) const = default;
        int64_t Cells() const;
    };

    float cellSize() const { return mCell; }
    void Reset(float cellSize);
    Range RangeOf(const Bounds& box) const;
    void Insert(int slot, const Range& r);
    void Remove(int slot, const Range& r);
    // Calls f(slot) for every entry of every cell in the range (a slot covering several cells is seen
    // once per cell).
    template <class F>
    void ForEach(const Range& r, F&& f) const {
        for (int x = r.lo[0]; x <= r.hi[0]; ++x)
            for (int y = r.lo[1]; y <= r.hi[1]; ++y)
                for (int z = r.lo[2]; z <= r.hi[2]; ++z) {
                    const int cell = Find(Key(x, y, z));
                    if (cell < 0) continue;
                    for (int n = mCells[static_cast<size_t>(cell)].head; n >= 0; n = mNodes[static_cast<size_t>(n)].next)
                        f(mNodes[static_cast<size_t>(n)].slot);
                }
    }

private:
    struct Node {
        int slot;
        int next;
    };
    struct Cell {
        uint64_t key;
        int head;
    };
    static uint64_t Key(int x, int y, int z);
    int Find(uint64_t key) const;
    int FindOrAdd(uint64_t key);
    void Grow();

    float mCell = 2.0f;
    float mInverse = 0.5f;
    std::vector<Node> mNodes;
    int mFreeNode = -1;
    std::vector<Cell> mCells;  // open addressing; a power of two long
    size_t mUsedCells = 0;
};

class World {
public:
    // The world, with its frame and reset hooks registered on first use.
    static World& Get();

    void Add(Collider* c);
    void Remove(Collider* c);
    void Add(Rigidbody* rb);
    void Remove(Rigidbody* rb);
    const std::vector<Collider*>& colliders() const { return mColliders; }
    const std::vector<Rigidbody*>& bodies() const { return mBodies; }
    // The live body on exactly this object, or null.
    Rigidbody* BodyOn(const GameObject* go) const;

    bool LayersCollide(int a, int b) const;
    void SetIgnoreLayers(int a, int b, bool ignore);

    // A setting of the collider's shape changed.
    void ShapeChanged(Collider* c);
    // Every collider is measured and placed anew (its kind of shape may have changed).
    void RefreshAll();

    // Calls f(collider, shape) for every live collider whose box may meet `box` (null: every live
    // collider), in registry order, with its current world shape; f returns false to stop.
    template <class F>
    void ForEachNear(const Bounds* box, F&& f);

    void Step(float dt);
    void Reset();

    Vector3 gravity{0.0f, -9.81f, 0.0f};
    bool queriesHitTriggers = true;

private:
    World();
    // What the broad phase keeps of one live collider. What a search through the grid reads comes first,
    // on one cache line.
    struct alignas(64) Slot {
        Bounds box;
        uint32_t seen = 0;     // the last gathering that took it
        bool finite = false;   // the box has finite numbers
        bool kept = false;     // a kept static shape (watched, in the grid or loose)
        bool carried = false;  // has a body or is a character controller
        bool queued = false;   // in mDirty
        bool inGrid = false;
        Collider* collider = nullptr;
        Rigidbody* body = nullptr;  // the carrying body; current for moving slots during a step
        int movingAt = -1;          // place in mMoving, or -1
        int looseAt = -1;           // place in mLoose, or -1
        CellGrid::Range cells;      // grid cells, when in the grid
        WorldShape shape;
    };

    struct Contact {
        uint64_t key;
        Ref<Collider> a;  // the lower instance id
        Ref<Collider> b;
        bool trigger = false;
    };
    struct Scratch;

    static void OnTransformChanged(Transform* t);
    void MarkTree(Transform* t);
    void Queue(int slot);
    // Brings every kept shape up to date (and places new colliders).
    void Flush();
    // Measures one collider and moves it to the structure its kind belongs in.
    void Place(int slot);
    void Measure(Slot& s);
    void Keep(int slot);
    void Unkeep(int slot);
    void AddMoving(int slot);
    void RemoveMoving(int slot);
    void AddLoose(int slot);
    void RemoveLoose(int slot);
    void Regrid(int slot);
    void Ungrid(int slot);
    void RebuildGrid();
    uint32_t NextStamp();
    // Calls f(slot) for the kept shapes in the grid cells `box` covers (null: all of them) and for the
    // loose ones; a slot covering several cells comes once per cell.
    template <class F>
    void ForEachKept(const Bounds* box, F&& f);
    // Slots near `box` (null: all), in registry order: registry index in the high half, slot in the low.
    std::vector<uint64_t>& Gather(const Bounds* box, std::vector<uint64_t>& out);
    void FindPairs(Scratch& s);
    void SortMoving(Scratch& s, int axis);

    std::vector<Collider*> mColliders;
    std::vector<Rigidbody*> mBodies;
    std::vector<const GameObject*> mBodyOwners;  // parallel to mBodies
    std::unordered_map<const GameObject*, Rigidbody*> mBodyByObject;
    std::vector<Contact> mContacts;  // sorted by key
    uint32_t mIgnore[32] = {};

    std::vector<Slot> mSlots;
    std::vector<int> mFreeSlots;
    std::vector<int> mDirty;   // slots to measure again
    std::vector<int> mMoving;  // slots measured at every step and query
    std::vector<int> mLoose;   // kept slots outside the grid (too big, or not finite)
    std::vector<int> mSweep;   // mMoving in sweep order, kept between steps
    int mSweepAxis = 0;
    bool mMovingChanged = true;
    CellGrid mGrid;
    int mKeptCount = 0;
    int mGridBuiltFor = 0;
    uint64_t mBodiesChanged = 0;  // bumped when a body comes or goes
    uint64_t mBodiesSeen = 0;
    uint32_t mStamp = 0;
    std::vector<float> mSizes;  // scratch of the grid rebuild
    std::vector<std::unique_ptr<Scratch>> mScratch;  // one per nested step
    int mStepDepth = 0;
    std::deque<std::vector<uint64_t>> mGatherScratch;  // one per nested query
    int mGatherDepth = 0;
};

// A collider that still takes part in physics.
bool IsLive(const Collider* c);
// The live rigid body carrying a collider, or null.
Rigidbody* BodyOf(const Collider* c);
// True for a finite length of 0 or more; otherwise logs "<what> must be a finite value of 0 or more".
bool ValidLength(float v, const char* what);
// A capsule along local `axis` (0..2) of a transform, scaled by its lossy scale.
WorldShape CapsuleOf(const Transform* t, const Vector3& center, float radius, float height, int axis);

template <class F>
void World::ForEachNear(const Bounds* box, F&& f) {
    if (mGatherScratch.size() <= static_cast<size_t>(mGatherDepth)) mGatherScratch.emplace_back();
    std::vector<uint64_t>& found = Gather(box, mGatherScratch[static_cast<size_t>(mGatherDepth)]);
    ++mGatherDepth;
    struct Done {
        int& depth;
        ~Done() { --depth; }
    } done{mGatherDepth};
    for (size_t i = 0; i < found.size(); ++i) {
        const Slot& s = mSlots[static_cast<size_t>(found[i] & 0xffffffffu)];
        if (!f(s.collider, s.shape)) return;
    }
}

}  // namespace engine::physics_detail
