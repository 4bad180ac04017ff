/*
 * Registers colliders and bodies, finds which shapes overlap and tells scripts about it. Each
 * registered collider has a slot, which Place files as kept (measured after a reported change,
 * found through the grid or the loose list) or as moving (measured for each step and each Gather).
 * Changes only queue a slot, so Flush has to run before the grid is read. Step moves bodies, finds
 * pairs, pushes them apart and compares them with mContacts to choose callbacks. Events are
 * recorded first and delivered last, because scripts may change the world or start another step.
 */
#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/base/FrameHooks.h"
#include "engine/base/Log.h"
#include "engine/core/GameObject.h"
#include "engine/core/ScriptBehaviour.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Rigidbody.h"

namespace engine::physics_detail {

namespace {

// Cell coordinates are clamped to this many cells on each side of the origin.
constexpr int kGridReach = 1 << 20;
// Cannot clash with a real cell: Key fills only the lower 63 bits.
constexpr uint64_t kEmptyCell = ~uint64_t{0};
// A static box covering more cells than this is tested on its own by everyone instead.
constexpr int64_t kMaxCellsPerCollider = 64;
// The grid is sized anew when the number of kept shapes has doubled since it was last sized.
constexpr int kGridRebuildMinimum = 32;

// The same key for either order of the two ids, with the lower id in the upper half: 7 and 3 both
// ways give 3 above and 7 below. World::Remove takes these halves apart again.
uint64_t PairKey(int idA, int idB) {
    auto lo = static_cast<uint32_t>(std::min(idA, idB));
    auto hi = static_cast<uint32_t>(std::max(idA, idB));
    return (static_cast<uint64_t>(lo) << 32) | hi;
}

// One infinite or NaN part spoils the sum, and opposite infinities add up to NaN, so a single
// check covers all six numbers.
bool FiniteBox(const Bounds& b) {
    return std::isfinite(b.center.x + b.center.y + b.center.z + b.extents.x + b.extents.y + b.extents.z);
}

enum class Phase { Exit, Enter, Stay };

// One callback to be sent, recorded before scripts run. It holds Refs because an earlier callback
// may take a collider away; Deliver looks both up again. The normal is stored as seen from a, and
// DeliverSide flips it for b.
struct Event {
    Phase phase;
    bool trigger;
    Ref<Collider> a, b;
    Penetration pen;
    Vector3 relativeVelocity;
    Vector3 impulse;
};

void MoveBody(Rigidbody* rb, const Vector3& delta) {
    Transform* t = rb->transform();
    t->SetPosition(t->position() + delta);
}

// n points away from the surface, so a negative vn means moving into it. Velocity (2,-3,0) against
// an upward normal becomes (2,0,0): sliding is kept, and there is no bounce.
void RemoveClosing(Rigidbody* rb, const Vector3& n) {
    Vector3 v = rb->velocity();
    float vn = Vector3::Dot(v, n);
    if (vn < 0.0f) rb->SetVelocity(v - n * vn);
}

// Serves only the text logged when a script throws.
const char* CallbackName(Phase phase, bool trigger) {
    switch (phase) {
        case Phase::Exit: return trigger ? "OnTriggerExit" : "OnCollisionExit";
        case Phase::Enter: return trigger ? "OnTriggerEnter" : "OnCollisionEnter";
        case Phase::Stay: return trigger ? "OnTriggerStay" : "OnCollisionStay";
    }
    return "";
}

}  // namespace

// What one step works with; kept between steps so a steady step allocates nothing. A step started from a
// contact callback gets its own.
struct World::Scratch {
    // A collider measured for this step: one that moves (or may change unreported).
    struct Mover {
        // An index into mSlots, which stays the same while the collider is registered, unlike its
        // registry index.
        int slot;
        Rigidbody* body;
        float min, max;  // along the sweep axis
        int layer;
        int id;
        bool trigger;
        // Has a body or is a character controller. Two movers without this are not paired, and
        // only carried movers look for kept shapes.
        bool carried;
        bool moving;  // a non-kinematic body
    };
    struct Found {
        // Step merges the found pairs with last step's contacts by this key, so both lists have to
        // be sorted by it.
        uint64_t key;
        int a, b;  // slots, a has the lower instance id
        // Null on a side without a rigid body, such as a kept shape.
        Rigidbody* bodyA;
        Rigidbody* bodyB;
        bool movingA, movingB;
        bool trigger;
        Penetration pen;           // normal from b towards a
        Vector3 relativeVelocity;  // a minus b, before the push
        Vector3 impulse;
    };
    std::vector<Mover> movers;
    std::vector<Found> found;
    // Becomes mContacts by a swap, so the two buffers take turns.
    std::vector<Contact> next;
    std::vector<Event> exits, enters, stays;
    // The snapshot DeliverSide walks. A step nested in a callback would overwrite it in mid-loop
    // if it shared this Scratch.
    std::vector<std::shared_ptr<Component>> components;
    Collision collision;
};

// ---------------------------------------------------------------------------------------------------
// Grid

// Saturates: a box across the whole reach covers more cells than an int64_t holds.
int64_t CellGrid::Range::Cells() const {
    // An end below its start counts as an empty side and makes the whole product 0.
    int64_t n = 1;
    for (int a = 0; a < 3; ++a) {
        const int64_t side = std::max<int64_t>(0, static_cast<int64_t>(hi[a]) - lo[a] + 1);
        // Checked before multiplying, as signed overflow is undefined. The full reach is 2^21
        // cells a side, and 2^63 is just one more than the type holds.
        if (side != 0 && n > std::numeric_limits<int64_t>::max() / side) return std::numeric_limits<int64_t>::max();
        n *= side;
    }
    return n;
}

// Drops every entry but keeps the table's memory. Ranges worked out with the old cell size mean
// nothing afterwards, so whoever holds them has to insert again, as RebuildGrid does.
void CellGrid::Reset(float cellSize) {
    mCell = cellSize;
    mInverse = 1.0f / cellSize;
    mNodes.clear();
    mFreeNode = -1;
    for (Cell& c : mCells) c = Cell{kEmptyCell, -1};
    mUsedCells = 0;
}

CellGrid::Range CellGrid::RangeOf(const Bounds& box) const {
    // The ends are worked out as the box test does, and the cell of a value never decreases as the value
    // grows, so two boxes that touch always share a cell.
    auto coord = [this](float v) {
        // Rounding down, not towards zero, keeps cells equally wide across the origin: with cells
        // of 2 units, -0.5 is in cell -1 and 0.5 in cell 0.
        const float q = std::floor(v * mInverse);
        // Written as a negated test so that NaN ends up here too; casting NaN or an out-of-range
        // float to int is undefined.
        if (!(q >= static_cast<float>(-kGridReach))) return -kGridReach;
        if (!(q <= static_cast<float>(kGridReach - 1))) return kGridReach - 1;
        return static_cast<int>(q);
    };
    const Vector3 mn = box.min(), mx = box.max();
    Range r;
    for (int a = 0; a < 3; ++a) {
        r.lo[a] = coord(mn[a]);
        // The upper end is included, so the loops in Insert and Remove run up to and including hi.
        r.hi[a] = coord(mx[a]);
    }
    return r;
}

// Shifting by kGridReach makes each clamped coordinate a number from 0 to 2^21 - 1, so the three
// fit side by side in 21 bits each without mixing.
uint64_t CellGrid::Key(int x, int y, int z) {
    auto part = [](int v) { return static_cast<uint64_t>(static_cast<int64_t>(v) + kGridReach); };
    return (part(x) << 42) | (part(y) << 21) | part(z);
}

namespace {
// Only the low bits pick a table place, and in a raw key those hold z alone; the mixing lets x and
// y count as well, or stacks of cells would crowd together.
size_t HashCell(uint64_t k) {
    k ^= k >> 33;
    k *= 0xff51afd7ed558ccdull;
    k ^= k >> 33;
    return static_cast<size_t>(k);
}
}  // namespace

int CellGrid::Find(uint64_t key) const {
    if (mCells.empty()) return -1;
    // Works as a remainder only because the table size is a power of two: Grow starts at 64 and
    // doubles.
    const size_t mask = mCells.size() - 1;
    // Probing ends because FindOrAdd keeps at least half the table empty. Emptied cells keep their
    // key until Reset, so no chain of probes gets cut.
    for (size_t i = HashCell(key) & mask;; i = (i + 1) & mask) {
        if (mCells[i].key == key) return static_cast<int>(i);
        if (mCells[i].key == kEmptyCell) return -1;
    }
}

int CellGrid::FindOrAdd(uint64_t key) {
    // Grown before the probe, since growing moves cells and would make a found index stale. A
    // table of 64 holds 32 cells; the next call doubles it.
    if ((mUsedCells + 1) * 2 > mCells.size()) Grow();
    const size_t mask = mCells.size() - 1;
    for (size_t i = HashCell(key) & mask;; i = (i + 1) & mask) {
        if (mCells[i].key == key) return static_cast<int>(i);
        if (mCells[i].key == kEmptyCell) {
            mCells[i] = Cell{key, -1};
            ++mUsedCells;
            return static_cast<int>(i);
        }
    }
}

void CellGrid::Grow() {
    std::vector<Cell> old = std::move(mCells);
    mCells.assign(std::max<size_t>(64, old.size() * 2), Cell{kEmptyCell, -1});
    const size_t mask = mCells.size() - 1;
    for (const Cell& c : old) {
        if (c.key == kEmptyCell) continue;
        // Old keys are all different, so it is enough to look for an empty place.
        size_t i = HashCell(c.key) & mask;
        while (mCells[i].key != kEmptyCell) i = (i + 1) & mask;
        // The list of shapes moves with its cell, because head is an index into mNodes, which
        // growing leaves alone.
        mCells[i] = c;
    }
}

// Adds one node per covered cell, so a shape spanning several cells can be met several times in a
// lookup. Remove needs the very same range, which is why World keeps it in the slot.
void CellGrid::Insert(int slot, const Range& r) {
    for (int x = r.lo[0]; x <= r.hi[0]; ++x)
        for (int y = r.lo[1]; y <= r.hi[1]; ++y)
            for (int z = r.lo[2]; z <= r.hi[2]; ++z) {
                // The index is good only until the next FindOrAdd, which may grow the table.
                const int cell = FindOrAdd(Key(x, y, z));
                // Nodes given back by Remove are used first, so shapes that change cells don't
                // make mNodes grow without end.
                int node = mFreeNode;
                if (node >= 0) {
                    mFreeNode = mNodes[static_cast<size_t>(node)].next;
                } else {
                    node = static_cast<int>(mNodes.size());
                    mNodes.push_back({});
                }
                // The new node goes in front of the cell's list and links to the former head.
                mNodes[static_cast<size_t>(node)] = Node{slot, mCells[static_cast<size_t>(cell)].head};
                mCells[static_cast<size_t>(cell)].head = node;
            }
}

void CellGrid::Remove(int slot, const Range& r) {
    for (int x = r.lo[0]; x <= r.hi[0]; ++x)
        for (int y = r.lo[1]; y <= r.hi[1]; ++y)
            for (int z = r.lo[2]; z <= r.hi[2]; ++z) {
                const int cell = Find(Key(x, y, z));
                if (cell < 0) continue;
                // Points at the link itself, so the first node and a later one are unhooked in the
                // same way.
                int* link = &mCells[static_cast<size_t>(cell)].head;
                while (*link >= 0 && mNodes[static_cast<size_t>(*link)].slot != slot)
                    link = &mNodes[static_cast<size_t>(*link)].next;
                if (*link < 0) continue;
                const int node = *link;
                *link = mNodes[static_cast<size_t>(node)].next;
                // The link to the next node was read just above; from here the same field chains
                // the free list.
                mNodes[static_cast<size_t>(node)].next = mFreeNode;
                mFreeNode = node;
            }
}

// ---------------------------------------------------------------------------------------------------
// Delivery

namespace {

// Sends one side of an event to the live scripts on `self`'s object and on its body's object. Stops as
// soon as either collider stops taking part.
bool DeliverSide(const Event& e, Collider* self, Collider* other, bool selfIsA,
                 std::vector<std::shared_ptr<Component>>& comps, Collision& collision) {
    // Up to two receivers: the collider's own object, and the object of its body when that is
    // another one, so scripts on one object aren't called twice.
    GameObject* objects[2] = {self->gameObjectOrNull(), nullptr};
    if (Rigidbody* rb = BodyOf(self)) {
        GameObject* bodyObject = rb->gameObjectOrNull();
        if (bodyObject != objects[0]) objects[1] = bodyObject;
    }
    if (!e.trigger) {
        // Each side sees the normal pointing towards itself.
        Vector3 normal = selfIsA ? e.pen.normal : -e.pen.normal;
        const ContactPoint point(e.pen.point, normal, self, other, -e.pen.depth);
        // Filled once per side, before any script runs, so all scripts of that side get the same
        // object. An exit carries no contact point.
        collision.Refill(other, selfIsA ? e.relativeVelocity : -e.relativeVelocity,
                         e.phase != Phase::Exit ? &point : nullptr, selfIsA ? e.impulse : -e.impulse);
    }
    for (GameObject* go : objects) {
        if (go == nullptr || go->IsDestroyed()) continue;
        // A script may destroy its own object; this keeps the memory valid until the loop is done.
        auto keepObject = go->shared_from_this();
        // A snapshot: scripts may add or remove components while it runs.
        comps.assign(go->components().begin(), go->components().end());
        // Lets go of the components on every way out, including the early return and an exception
        // that isn't caught below.
        struct Release {
            std::vector<std::shared_ptr<Component>>& comps;
            ~Release() { comps.clear(); }
        } release{comps};
        for (const auto& comp : comps) {
            auto* script = dynamic_cast<ScriptBehaviour*>(comp.get());
            if (script == nullptr || script->IsDestroyed() || !script->isLive()) continue;
            // Asked again before each script, because the one before may have disabled or
            // destroyed either collider.
            if (!IsLive(self) || !IsLive(other)) return false;
            try {
                switch (e.phase) {
                    case Phase::Enter:
                        if (e.trigger) script->OnTriggerEnter(other);
                        else script->OnCollisionEnter(collision);
                        break;
                    case Phase::Stay:
                        if (e.trigger) script->OnTriggerStay(other);
                        else script->OnCollisionStay(collision);
                        break;
                    case Phase::Exit:
                        if (e.trigger) script->OnTriggerExit(other);
                        else script->OnCollisionExit(collision);
                        break;
                }
            } catch (const std::exception& ex) {
                // The exception is logged and the loop goes on, so one failing script doesn't keep
                // the others from their callback.
                std::string where = std::string(CallbackName(e.phase, e.trigger)) + " of " + script->TypeName() +
                                    " on '" + go->name() + "'";
                Debug::LogException(ex, where);
            }
        }
    }
    // Tells Deliver whether the other side may still be informed.
    return IsLive(self) && IsLive(other);
}

// Sends an event to a's side first, then to b's. The second call is skipped when scripts on the
// first side took either collider out.
void Deliver(const Event& e, std::vector<std::shared_ptr<Component>>& comps, Collision& collision) {
    Collider* a = e.a.Get();
    Collider* b = e.b.Get();
    if (!IsLive(a) || !IsLive(b)) return;
    if (!DeliverSide(e, a, b, true, comps, collision)) return;
    DeliverSide(e, b, a, false, comps, collision);
}

}  // namespace

// ---------------------------------------------------------------------------------------------------
// World

bool IsLive(const Collider* c) { return c != nullptr && !c->IsDestroyed() && c->registryIndex() >= 0; }

// Walks from the collider's object up through its parents, so the nearest registered body owns the
// collider. Several colliders below one body thereby form a single compound.
Rigidbody* BodyOf(const Collider* c) {
    GameObject* go = c->gameObjectOrNull();
    if (go == nullptr) return nullptr;
    const World& world = World::Get();
    for (Transform* t = go->transform(); t != nullptr; t = t->parent()) {
        if (Rigidbody* rb = world.BodyOn(t->gameObject())) return rb;
    }
    return nullptr;
}

// Looks at this object only. Most steps of BodyOf's walk end here, so a world without bodies skips
// the lookup.
Rigidbody* World::BodyOn(const GameObject* go) const {
    if (mBodyByObject.empty()) return nullptr;
    auto it = mBodyByObject.find(go);
    return it != mBodyByObject.end() ? it->second : nullptr;
}

World& World::Get() {
    // Never destroyed: transforms may still report changes while the process exits.
    static World* world = new World();
    return *world;
}

// Runs on the first call of Get and ties the world to the frame loop, the engine reset and
// transform changes.
World::World() {
    AddFrameHook(FrameHookPoint::FixedStep, [](float dt) { World::Get().Step(dt); });
    AddResetHook([] { World::Get().Reset(); });
    Transform::SetWatchHook(&World::OnTransformChanged);
}

// Does nothing for a collider that is already in. It gets two numbers: the registry index, which
// may change when another collider leaves, and the slot, which stays. Nothing is measured yet; the
// next Flush files it.
void World::Add(Collider* c) {
    if (c->registryIndex() >= 0) return;
    c->SetRegistryIndex(static_cast<int>(mColliders.size()));
    mColliders.push_back(c);
    int slot;
    if (!mFreeSlots.empty()) {
        slot = mFreeSlots.back();
        mFreeSlots.pop_back();
    } else {
        slot = static_cast<int>(mSlots.size());
        mSlots.emplace_back();
        // Room to free every slot, so a collider leaving in mid-play allocates nothing.
        mFreeSlots.reserve(mSlots.capacity());
    }
    mSlots[static_cast<size_t>(slot)] = Slot{};
    mSlots[static_cast<size_t>(slot)].collider = c;
    c->SetPhysicsSlot(slot);
    Queue(slot);
}

void World::Remove(Collider* c) {
    int index = c->registryIndex();
    if (index < 0) return;
    if (index < static_cast<int>(mColliders.size()) && mColliders[index] == c) {
        // The last collider fills the gap, so removal costs the same at any position but changes
        // registry order.
        mColliders[index] = mColliders.back();
        mColliders[index]->SetRegistryIndex(index);
        mColliders.pop_back();
    }
    // Has to follow the swap: when c is itself the last entry, the lines above have just given it
    // its index back.
    c->SetRegistryIndex(-1);
    if (const int slot = c->physicsSlot(); slot >= 0) {
        Slot& s = mSlots[static_cast<size_t>(slot)];
        // Leaving the grid, the lists and the watch needs the slot's data, so it comes before the
        // slot is wiped.
        if (s.kept) Unkeep(slot);
        if (s.movingAt >= 0) RemoveMoving(slot);
        // An entry left in mDirty is skipped: the slot is no longer queued.
        s = Slot{};
        // A reused slot may stand in mDirty twice; Flush handles the first entry and passes over
        // the second.
        mFreeSlots.push_back(slot);
        c->SetPhysicsSlot(-1);
    }
    // Its contacts end silently; a later return to the same overlap is a new contact.
    const auto id = static_cast<uint32_t>(c->GetInstanceID());
    // The halves are the instance ids packed by PairKey. The remaining contacts keep their order,
    // which Step's merge relies on.
    std::erase_if(mContacts, [id](const Contact& k) {
        return static_cast<uint32_t>(k.key >> 32) == id || static_cast<uint32_t>(k.key & 0xffffffffu) == id;
    });
}

void World::Add(Rigidbody* rb) {
    if (rb->registryIndex() >= 0) return;
    const GameObject* owner = rb->gameObjectOrNull();
    rb->SetRegistryIndex(static_cast<int>(mBodies.size()));
    mBodies.push_back(rb);
    // Kept in step with mBodies, entry for entry.
    mBodyOwners.push_back(owner);
    // emplace leaves an existing entry alone, so the first body registered on an object stays the
    // one that BodyOn returns.
    mBodyByObject.emplace(owner, rb);
    // Makes the next step look for kept colliders that now hang below a body.
    ++mBodiesChanged;
}

void World::Remove(Rigidbody* rb) {
    int index = rb->registryIndex();
    if (index < 0) return;
    rb->SetRegistryIndex(-1);
    if (index >= static_cast<int>(mBodies.size()) || mBodies[index] != rb) return;
    ++mBodiesChanged;
    // The owner noted at registration: the object may already read as destroyed here.
    const GameObject* owner = mBodyOwners[index];
    mBodies[index] = mBodies.back();
    mBodyOwners[index] = mBodyOwners.back();
    mBodies[index]->SetRegistryIndex(index);
    mBodies.pop_back();
    mBodyOwners.pop_back();
    auto it = mBodyByObject.find(owner);
    // A further body on the same object was never in the map, so its removal must not touch the
    // entry.
    if (it != mBodyByObject.end() && it->second == rb) {
        mBodyByObject.erase(it);
        // A second body on the same object takes over.
        for (size_t i = 0; i < mBodies.size(); ++i)
            if (mBodyOwners[i] == owner) {
                mBodyByObject.emplace(owner, mBodies[i]);
                break;
            }
    }
}

// Layers outside 0..31 have no row and collide with everything; the early return also avoids a
// shift past the width of the mask.
bool World::LayersCollide(int a, int b) const {
    if (a < 0 || a >= 32 || b < 0 || b >= 32) return true;
    return (mIgnore[a] & (1u << b)) == 0;
}

void World::SetIgnoreLayers(int a, int b, bool ignore) {
    if (a < 0 || a >= 32 || b < 0 || b >= 32) {
        Debug::LogError("Physics.IgnoreLayerCollision: layers must be in 0..31 (got " + std::to_string(a) + ", " +
                        std::to_string(b) + ")");
        return;
    }
    if (ignore) {
        // Set in both rows, so the order of the layers doesn't matter when asking: ignoring 3 and
        // 8 sets bit 8 in row 3 and bit 3 in row 8.
        mIgnore[a] |= 1u << b;
        mIgnore[b] |= 1u << a;
    } else {
        mIgnore[a] &= ~(1u << b);
        mIgnore[b] &= ~(1u << a);
    }
}

void World::Reset() {
    // Colliders outlive the lists, so they are told they are out; a later Remove then returns at
    // once instead of using a stale slot.
    for (Collider* c : mColliders) {
        c->SetRegistryIndex(-1);
        c->SetPhysicsSlot(-1);
    }
    for (Rigidbody* rb : mBodies) rb->SetRegistryIndex(-1);
    mColliders.clear();
    mBodies.clear();
    mBodyOwners.clear();
    mBodyByObject.clear();
    mContacts.clear();
    mSlots.clear();
    mFreeSlots.clear();
    mDirty.clear();
    mMoving.clear();
    mLoose.clear();
    mSweep.clear();
    mSweepAxis = 0;
    mMovingChanged = true;
    mGrid.Reset(2.0f);
    mKeptCount = 0;
    mGridBuiltFor = 0;
    // Counted up, not zeroed, so that the next step sees a difference from mBodiesSeen.
    ++mBodiesChanged;
    std::fill(std::begin(mIgnore), std::end(mIgnore), 0u);
    gravity = Vector3(0.0f, -9.81f, 0.0f);
    queriesHitTriggers = true;
    LayerMask::ResetNames();
}

// ---- keeping shapes ----

void World::OnTransformChanged(Transform* t) { Get().MarkTree(t); }

// Every kept shape on `t` or below it is measured again before it is next used.
void World::MarkTree(Transform* t) {
    // The count covers t and everything below it, so a zero ends the walk and a branch without
    // kept shapes costs nothing.
    int own = t->watchCount();
    if (own <= 0) return;
    // What remains is t's own share. A count of 5 with children at 3 and 2 leaves 0, and t's
    // components needn't be scanned.
    for (Transform* child : t->children()) own -= child->watchCount();
    if (own > 0) {
        if (GameObject* go = t->gameObjectOrNull()) {
            for (const auto& comp : go->components()) {
                auto* c = dynamic_cast<Collider*>(comp.get());
                if (c == nullptr || c->physicsSlot() < 0) continue;
                // Moving colliders are left out, as they are measured for every step and query
                // anyway.
                if (mSlots[static_cast<size_t>(c->physicsSlot())].kept) Queue(c->physicsSlot());
            }
        }
    }
    for (Transform* child : t->children()) MarkTree(child);
}

// The counterpart of MarkTree for a change in the collider itself rather than in its transform.
void World::ShapeChanged(Collider* c) {
    const int slot = c->physicsSlot();
    if (slot >= 0 && mSlots[static_cast<size_t>(slot)].kept) Queue(slot);
}

// Queues moving colliders too, so Place decides afresh where each one belongs.
void World::RefreshAll() {
    for (Collider* c : mColliders)
        if (c->physicsSlot() >= 0) Queue(c->physicsSlot());
}

void World::Queue(int slot) {
    Slot& s = mSlots[static_cast<size_t>(slot)];
    // The flag keeps a slot from being listed again however often its transform changes between
    // two flushes.
    if (s.queued) return;
    s.queued = true;
    mDirty.push_back(slot);
}

void World::Measure(Slot& s) {
    s.shape = s.collider->WorldShape();
    s.box = s.shape.Aabb();
    // A transform gone to infinity or NaN cannot touch anything.
    s.finite = FiniteBox(s.box);
}

// Decides how a collider is tracked. Without a body, not a controller and with a shape that
// follows its transform, it is kept and its measurement reused; any other is moving. A slot is
// taken out of one group before it joins the other.
void World::Place(int slot) {
    Slot& s = mSlots[static_cast<size_t>(slot)];
    Collider* c = s.collider;
    s.body = BodyOf(c);
    s.carried = s.body != nullptr || c->isCharacterController();
    if (!s.carried && c->shapeFollowsTransform()) {
        if (s.movingAt >= 0) RemoveMoving(slot);
        // Regrid works from the box and the finite flag, so they have to be fresh.
        Measure(s);
        if (!s.kept) Keep(slot);
        Regrid(slot);
    } else {
        // Not measured here: Step and Gather measure every moving slot themselves.
        if (s.kept) Unkeep(slot);
        if (s.movingAt < 0) AddMoving(slot);
    }
}

void World::Keep(int slot) {
    Slot& s = mSlots[static_cast<size_t>(slot)];
    s.kept = true;
    ++mKeptCount;
    // The watch is what lets transform changes reach MarkTree; Unkeep takes it back, so the counts
    // stay balanced.
    if (GameObject* go = s.collider->gameObjectOrNull()) go->transform()->AddWatch(1);
}

void World::Unkeep(int slot) {
    Slot& s = mSlots[static_cast<size_t>(slot)];
    Ungrid(slot);
    RemoveLoose(slot);
    s.kept = false;
    --mKeptCount;
    if (GameObject* go = s.collider->gameObjectOrNull()) go->transform()->AddWatch(-1);
}

// movingAt remembers the place in mMoving, which lets RemoveMoving work without a search.
void World::AddMoving(int slot) {
    mSlots[static_cast<size_t>(slot)].movingAt = static_cast<int>(mMoving.size());
    mMoving.push_back(slot);
    mMovingChanged = true;
}

// The slot must be in mMoving; callers check movingAt first.
void World::RemoveMoving(int slot) {
    Slot& s = mSlots[static_cast<size_t>(slot)];
    const int at = s.movingAt;
    mMoving[static_cast<size_t>(at)] = mMoving.back();
    mSlots[static_cast<size_t>(mMoving[static_cast<size_t>(at)])].movingAt = at;
    mMoving.pop_back();
    // Comes after the moved entry was given its new place, since that entry is this very slot when
    // it was the last.
    s.movingAt = -1;
    mMovingChanged = true;
}

void World::AddLoose(int slot) {
    Slot& s = mSlots[static_cast<size_t>(slot)];
    // Regrid calls this on every pass for a huge or non-finite shape, so being listed already is
    // normal.
    if (s.looseAt >= 0) return;
    s.looseAt = static_cast<int>(mLoose.size());
    mLoose.push_back(slot);
}

void World::RemoveLoose(int slot) {
    Slot& s = mSlots[static_cast<size_t>(slot)];
    const int at = s.looseAt;
    if (at < 0) return;
    mLoose[static_cast<size_t>(at)] = mLoose.back();
    mSlots[static_cast<size_t>(mLoose[static_cast<size_t>(at)])].looseAt = at;
    mLoose.pop_back();
    s.looseAt = -1;
}

void World::Ungrid(int slot) {
    Slot& s = mSlots[static_cast<size_t>(slot)];
    if (!s.inGrid) return;
    // cells must still be the range used for inserting, otherwise nodes would stay behind; Regrid
    // therefore overwrites it only afterwards.
    mGrid.Remove(slot, s.cells);
    s.inGrid = false;
}

// A kept shape goes in the grid cells its box covers, or in the loose list when its box is huge or not
// finite.
void World::Regrid(int slot) {
    Slot& s = mSlots[static_cast<size_t>(slot)];
    const CellGrid::Range r = s.finite ? mGrid.RangeOf(s.box) : CellGrid::Range{};
    // A box of 4 x 4 x 4 cells still goes in the grid; 5 x 4 x 4 makes 80 and goes to the loose
    // list.
    if (!s.finite || r.Cells() > kMaxCellsPerCollider) {
        Ungrid(slot);
        AddLoose(slot);
        return;
    }
    RemoveLoose(slot);
    // A small move within the same cells needs no grid work, because lookups compare with the box
    // in the slot.
    if (s.inGrid && s.cells == r) return;
    Ungrid(slot);
    mGrid.Insert(slot, r);
    s.cells = r;
    s.inGrid = true;
}

// The cells are twice the median size of the kept shapes.
void World::RebuildGrid() {
    // mSizes takes the longest full edge of each finite kept box.
    mSizes.clear();
    for (const Slot& s : mSlots)
        if (s.kept && s.finite) mSizes.push_back(2.0f * std::max({s.box.extents.x, s.box.extents.y, s.box.extents.z}));
    float cell = 2.0f;
    if (!mSizes.empty()) {
        auto mid = mSizes.begin() + static_cast<std::ptrdiff_t>(mSizes.size() / 2);
        // Puts the median in place without a full sort. Edges of 1, 2 and 10 give 2, hence cells
        // of 4; one huge shape hardly sways it.
        std::nth_element(mSizes.begin(), mid, mSizes.end());
        // Flat or tiny shapes would otherwise bring a cell size of zero, which Reset divides by.
        cell = std::clamp(2.0f * *mid, 0.01f, 1.0e6f);
    }
    mGrid.Reset(cell);
    for (size_t i = 0; i < mSlots.size(); ++i) {
        Slot& s = mSlots[i];
        // Reset has dropped all entries. With the flag still set, Regrid could take an equal range
        // for "already in place" and leave the shape out.
        s.inGrid = false;
        if (s.kept) Regrid(static_cast<int>(i));
    }
    mGridBuiltFor = mKeptCount;
}

// Brings every queued slot up to date. Whatever reads the grid or the lists calls it first.
void World::Flush() {
    if (mDirty.empty()) return;
    // Measuring runs no script, so nothing is queued meanwhile.
    for (size_t i = 0; i < mDirty.size(); ++i) {
        const int slot = mDirty[i];
        Slot& s = mSlots[static_cast<size_t>(slot)];
        if (!s.queued) continue;
        s.queued = false;
        Place(slot);
    }
    mDirty.clear();
    // A grid sized for 40 shapes is sized anew at 81, so the cost is spread over many additions; a
    // falling count changes nothing.
    if (mKeptCount >= kGridRebuildMinimum && mKeptCount > 2 * mGridBuiltFor) RebuildGrid();
}

// A slot whose seen equals the current stamp was already visited, which saves clearing marks for
// each search. When the counter wraps to 0 the marks are wiped, or a very old one could match a
// new stamp.
uint32_t World::NextStamp() {
    if (++mStamp == 0) {
        for (Slot& s : mSlots) s.seen = 0;
        mStamp = 1;
    }
    return mStamp;
}

// Calls f for the kept shapes that may touch the box, or for all of them when box is null. It may
// pass shapes that miss the box, and the same one more than once, so callers check the box and the
// stamp themselves.
template <class F>
void World::ForEachKept(const Bounds* box, F&& f) {
    for (int slot : mLoose) f(slot);
    const CellGrid::Range r = box != nullptr ? mGrid.RangeOf(*box) : CellGrid::Range{};
    // Looking up more cells than there are shapes costs more than walking them all.
    if (box != nullptr && r.Cells() <= mKeptCount / 2 + 8) {
        // The limit grows with the number of shapes: with 100 kept, a box of up to 58 cells is
        // looked up this way.
        mGrid.ForEach(r, f);
    } else {
        for (size_t i = 0; i < mSlots.size(); ++i)
            if (mSlots[i].inGrid) f(static_cast<int>(i));
    }
}

// Collects the live colliders whose boxes touch `box`, or all of them when it is null or not
// finite. Each entry has the registry index in its upper half and the slot in its lower, so plain
// sorting gives registry order and the slot can still be read.
std::vector<uint64_t>& World::Gather(const Bounds* box, std::vector<uint64_t>& out) {
    Flush();
    // Only a finite box narrows the search.
    if (box != nullptr && !FiniteBox(*box)) box = nullptr;
    out.clear();
    const uint32_t stamp = NextStamp();
    auto take = [&](int slot) {
        Slot& s = mSlots[static_cast<size_t>(slot)];
        if (s.seen == stamp) return;
        s.seen = stamp;
        if (box != nullptr && !s.box.Intersects(*box)) return;
        out.push_back(static_cast<uint64_t>(s.collider->registryIndex()) << 32 | static_cast<uint32_t>(slot));
    };
    for (int slot : mMoving) {
        // Measured again on each call, since scripts may have moved these since the last step.
        Measure(mSlots[static_cast<size_t>(slot)]);
        take(slot);
    }
    ForEachKept(box, take);
    // Registry order, as a walk over every collider would give.
    std::sort(out.begin(), out.end());
    return out;
}

// ---- the step ----

// The movers in the order of their boxes' lower ends along `axis`. The order is kept from step to step and
// only touched up, as movers move a little at a time.
void World::SortMoving(Scratch& s, int axis) {
    if (mMovingChanged || axis != mSweepAxis) {
        // Starts over from the unsorted list when members or axis changed; otherwise last step's
        // order is reused.
        mSweep = mMoving;
        mMovingChanged = false;
        mSweepAxis = axis;
    }
    auto lower = [this, axis](int slot) {
        const Slot& t = mSlots[static_cast<size_t>(slot)];
        // Shapes that take no part sort last.
        return t.finite ? t.box.center[axis] - t.box.extents[axis] : Maths::Infinity;
    };
    auto before = [&](int x, int y) {
        const float lx = lower(x), ly = lower(y);
        if (lx != ly) return lx < ly;
        // Equal ends fall back to the id, so the order doesn't depend on what came before.
        return mSlots[static_cast<size_t>(x)].collider->GetInstanceID() < mSlots[static_cast<size_t>(y)].collider->GetInstanceID();
    };
    // Insertion sort: nearly linear on a list that is almost in order, while a fresh list costs
    // more.
    for (size_t i = 1; i < mSweep.size(); ++i) {
        const int v = mSweep[i];
        size_t j = i;
        for (; j > 0 && before(v, mSweep[j - 1]); --j) mSweep[j] = mSweep[j - 1];
        mSweep[j] = v;
    }
    s.movers.clear();
    for (int slot : mSweep) {
        const Slot& t = mSlots[static_cast<size_t>(slot)];
        Collider* c = t.collider;
        if (!t.finite) continue;
        // Left out of s.movers only; the slot stays in mMoving, so queries still find the
        // collider.
        if (t.body != nullptr && !t.body->detectCollisions()) continue;
        auto* cc = c->isCharacterController() ? static_cast<CharacterController*>(c) : nullptr;
        if (cc != nullptr && !cc->detectCollisions()) continue;
        GameObject* go = c->gameObjectOrNull();
        if (go == nullptr) continue;
        Scratch::Mover m{};
        m.slot = slot;
        m.body = t.body;
        m.min = t.box.center[axis] - t.box.extents[axis];
        m.max = t.box.center[axis] + t.box.extents[axis];
        m.layer = go->layer();
        m.id = c->GetInstanceID();
        m.trigger = c->isTrigger();
        m.carried = t.carried;
        // A controller isn't pushed by the contact solver, even when it has a body.
        m.moving = t.body != nullptr && !t.body->isKinematic() && cc == nullptr;
        s.movers.push_back(m);
    }
}

void World::FindPairs(Scratch& s) {
    // The sweep axis: where the movers are most spread out.
    int axis = mSweepAxis;
    {
        Vector3 mean, sq;
        int n = 0;
        for (int slot : mMoving) {
            const Slot& t = mSlots[static_cast<size_t>(slot)];
            if (!t.finite) continue;
            // Sums centres and their squares, because the variance is the mean square less the
            // squared mean: centres at 0 and 10 give 50 - 25 = 25.
            mean += t.box.center;
            sq += Vector3::Scale(t.box.center, t.box.center);
            ++n;
        }
        // A single mover has no spread, so the axis stays as it was.
        if (n > 1) {
            mean /= static_cast<float>(n);
            sq /= static_cast<float>(n);
            const Vector3 var = sq - Vector3::Scale(mean, mean);
            int widest = 0;
            if (var.y > var[widest]) widest = 1;
            if (var.z > var[widest]) widest = 2;
            // Changing the axis costs a full sort: only for a clearly wider spread.
            if (var[widest] > 1.5f * var[axis]) axis = widest;
        }
    }
    SortMoving(s, axis);

    // Takes a pair that passed the cheap checks through the exact shape test and records it.
    auto add = [&](const Scratch::Mover& ma, int slotB, Rigidbody* bodyB, bool movingB, bool triggerB, int idB) {
        const bool trigger = ma.trigger || triggerB;
        // Neither a trigger nor a body that can be pushed: a kinematic body against a wall, for
        // example, leaves no contact.
        if (!trigger && !ma.moving && !movingB) return;
        // The lower id becomes a whichever way the pair was met, so the normal and the callback
        // order don't flip between steps.
        const bool aFirst = ma.id < idB;
        const Slot& sa = mSlots[static_cast<size_t>(aFirst ? ma.slot : slotB)];
        const Slot& sb = mSlots[static_cast<size_t>(aFirst ? slotB : ma.slot)];
        const Penetration pen = Overlap(sa.shape, sb.shape);
        if (!pen.hit) return;
        Scratch::Found f{};
        f.key = PairKey(ma.id, idB);
        f.a = aFirst ? ma.slot : slotB;
        f.b = aFirst ? slotB : ma.slot;
        f.bodyA = aFirst ? ma.body : bodyB;
        f.bodyB = aFirst ? bodyB : ma.body;
        f.movingA = aFirst ? ma.moving : movingB;
        f.movingB = aFirst ? movingB : ma.moving;
        f.trigger = trigger;
        f.pen = pen;
        const Vector3 va = f.bodyA ? f.bodyA->velocity() : Vector3::Zero();
        const Vector3 vb = f.bodyB ? f.bodyB->velocity() : Vector3::Zero();
        f.relativeVelocity = va - vb;
        s.found.push_back(f);
    };

    // Movers against movers: a sweep along the axis.
    for (size_t i = 0; i < s.movers.size(); ++i) {
        const Scratch::Mover& mi = s.movers[i];
        const Slot& si = mSlots[static_cast<size_t>(mi.slot)];
        for (size_t j = i + 1; j < s.movers.size(); ++j) {
            const Scratch::Mover& mj = s.movers[j];
            // Movers are sorted by lower end, so all later ones start beyond this one as well.
            if (mj.min > mi.max) break;
            if (!mi.carried && !mj.carried) continue;
            // The sweep has compared one axis; this covers the other two.
            if (!si.box.Intersects(mSlots[static_cast<size_t>(mj.slot)].box)) continue;
            // Colliders of one compound body don't touch each other. The null check matters, as
            // two movers without a body would otherwise count as the same.
            if (mi.body != nullptr && mi.body == mj.body) continue;
            if (!LayersCollide(mi.layer, mj.layer)) continue;
            add(mi, mj.slot, mj.body, mj.moving, mj.trigger, mj.id);
        }
    }

    // Carried movers against the kept shapes near them.
    for (const Scratch::Mover& m : s.movers) {
        if (!m.carried) continue;
        const Bounds& box = mSlots[static_cast<size_t>(m.slot)].box;
        // A new stamp for each mover: the same wall may touch several of them, but should come up
        // once for each.
        const uint32_t stamp = NextStamp();
        auto visit = [&](int slot) {
            Slot& t = mSlots[static_cast<size_t>(slot)];
            if (t.seen == stamp) return;
            t.seen = stamp;
            // Non-finite shapes sit in the loose list and so do get here.
            if (!t.finite || !box.Intersects(t.box)) return;
            Collider* c = t.collider;
            GameObject* go = c->gameObjectOrNull();
            if (go == nullptr || !LayersCollide(m.layer, go->layer())) return;
            add(m, slot, nullptr, false, c->isTrigger(), c->GetInstanceID());
        };
        ForEachKept(&box, visit);
    }
    // Gives pushes and callbacks a fixed order and lets Step merge the pairs with mContacts in one
    // pass.
    std::sort(s.found.begin(), s.found.end(),
              [](const Scratch::Found& x, const Scratch::Found& y) { return x.key < y.key; });
}

void World::Step(float dt) {
    // The negated comparison turns NaN away along with zero and negative steps.
    if (!(dt > 0.0f) || !std::isfinite(dt)) return;
    // One Scratch per nesting level. They are held by pointer, so the reference below stays valid
    // when a nested step makes the vector grow.
    if (mScratch.size() <= static_cast<size_t>(mStepDepth)) mScratch.push_back(std::make_unique<Scratch>());
    Scratch& s = *mScratch[static_cast<size_t>(mStepDepth)];
    ++mStepDepth;
    // Takes the depth back even when an exception leaves the step; otherwise later steps would run
    // one level too deep.
    struct Done {
        int& depth;
        ~Done() { --depth; }
    } done{mStepDepth};
    s.found.clear();

    // 1. Bodies move (nothing here adds or removes bodies).
    for (size_t i = 0; i < mBodies.size(); ++i)
        if (Rigidbody* rb = mBodies[i]; rb->registryIndex() >= 0) rb->Integrate(dt, gravity);

    // 2. World shapes: kept ones brought up to date, the others measured, each where its kind belongs.
    if (mBodiesSeen != mBodiesChanged) {
        // A body that came or went may carry a collider that was static until now.
        mBodiesSeen = mBodiesChanged;
        for (Collider* c : mColliders) {
            const int slot = c->physicsSlot();
            // Only this direction needs a search; a moving collider that lost its body is noticed
            // in the loop over mMoving below.
            if (slot >= 0 && mSlots[static_cast<size_t>(slot)].kept && BodyOf(c) != nullptr) Queue(slot);
        }
    }
    Flush();
    for (size_t i = 0; i < mMoving.size();) {
        const int slot = mMoving[i];
        Slot& t = mSlots[static_cast<size_t>(slot)];
        Collider* c = t.collider;
        // Looked up in each step, because reparenting can change the owning body without any body
        // coming or going.
        t.body = BodyOf(c);
        t.carried = t.body != nullptr || c->isCharacterController();
        if (!t.carried && c->shapeFollowsTransform()) {
            Place(slot);  // leaves mMoving: the next one now stands at i
            continue;
        }
        Measure(t);
        ++i;
    }

    // 3. Overlapping pairs, in key order.
    FindPairs(s);

    // 4. Solid contacts push moving bodies apart.
    for (Scratch::Found& f : s.found) {
        // Triggers report contact but never push.
        if (f.trigger) continue;
        const Vector3 n = f.pen.normal;
        const float depth = f.pen.depth;
        if (f.movingA && f.movingB) {
            // The push is shared by inverse mass. With masses 1 and 3 and depth 0.4, the lighter
            // body moves 0.3 and the heavier 0.1.
            float wa = 1.0f / f.bodyA->mass(), wb = 1.0f / f.bodyB->mass();
            float w = wa + wb;
            MoveBody(f.bodyA, n * (depth * wa / w));
            MoveBody(f.bodyB, -n * (depth * wb / w));
            // Read from the bodies now, not from relativeVelocity, since earlier pairs in this
            // loop may have changed them.
            float vn = Vector3::Dot(f.bodyA->velocity() - f.bodyB->velocity(), n);
            if (vn < 0.0f) {
                // The impulse that brings the closing speed to zero: at 4 units per second with
                // masses 1 and 3, j is 3, so one velocity changes by 3 and the other by 1.
                float j = -vn / w;
                f.bodyA->SetVelocity(f.bodyA->velocity() + n * (j * wa));
                f.bodyB->SetVelocity(f.bodyB->velocity() - n * (j * wb));
                f.impulse = n * j;
            }
        } else if (f.movingA) {
            // The other side doesn't give way, so this body takes the whole depth.
            MoveBody(f.bodyA, n * depth);
            // Read before RemoveClosing wipes it, as the impulse is worked out from it.
            float vn = Vector3::Dot(f.bodyA->velocity(), n);
            RemoveClosing(f.bodyA, n);
            if (vn < 0.0f) f.impulse = n * (-vn * f.bodyA->mass());
        } else if (f.movingB) {
            MoveBody(f.bodyB, -n * depth);
            float vn = Vector3::Dot(f.bodyB->velocity(), -n);
            RemoveClosing(f.bodyB, -n);
            if (vn < 0.0f) f.impulse = n * (vn * f.bodyB->mass());
        }
    }

    // 5. Contact changes become callbacks: exits, then enters, then stays, each in key order.
    s.next.clear();
    s.exits.clear();
    s.enters.clear();
    s.stays.clear();
    // Walks last step's contacts alongside the found pairs. Both are in key order, so one pass
    // tells ended, new and lasting contacts apart.
    size_t old = 0;
    for (const Scratch::Found& f : s.found) {
        Collider* a = mSlots[static_cast<size_t>(f.a)].collider;
        Collider* b = mSlots[static_cast<size_t>(f.b)].collider;
        // Contacts that ended before this one.
        for (; old < mContacts.size() && mContacts[old].key < f.key; ++old) {
            const Contact& c = mContacts[old];
            if (!IsLive(c.a.Get()) || !IsLive(c.b.Get())) continue;
            s.exits.push_back(Event{Phase::Exit, c.trigger, c.a, c.b, Penetration{}, Vector3::Zero(), Vector3::Zero()});
        }
        const bool had = old < mContacts.size() && mContacts[old].key == f.key;
        // When a collider was switched between trigger and solid, the contact isn't a stay: the
        // old kind gets its exit and the new kind an enter.
        const bool stay = had && mContacts[old].trigger == f.trigger;
        if (had && !stay && IsLive(mContacts[old].a.Get()) && IsLive(mContacts[old].b.Get())) {
            const Contact& c = mContacts[old];
            s.exits.push_back(Event{Phase::Exit, c.trigger, c.a, c.b, Penetration{}, Vector3::Zero(), Vector3::Zero()});
        }
        if (had) ++old;
        (stay ? s.stays : s.enters)
            .push_back(Event{stay ? Phase::Stay : Phase::Enter, f.trigger, a, b, f.pen, f.relativeVelocity, f.impulse});
        s.next.push_back(Contact{f.key, a, b, f.trigger});
    }
    // Contacts with keys beyond the last found pair have ended as well.
    for (; old < mContacts.size(); ++old) {
        const Contact& c = mContacts[old];
        if (!IsLive(c.a.Get()) || !IsLive(c.b.Get())) continue;
        s.exits.push_back(Event{Phase::Exit, c.trigger, c.a, c.b, Penetration{}, Vector3::Zero(), Vector3::Zero()});
    }
    // Swapped before any callback runs, so a collider removed by a script, or a nested step, works
    // on the current contacts.
    mContacts.swap(s.next);
    // After the swap this holds the previous step's contacts, whose handles are released here.
    s.next.clear();
    for (const Event& e : s.exits) Deliver(e, s.components, s.collision);
    for (const Event& e : s.enters) Deliver(e, s.components, s.collision);
    for (const Event& e : s.stays) Deliver(e, s.components, s.collision);
    // The handles are let go; the buffers stay.
    s.exits.clear();
    s.enters.clear();
    s.stays.clear();
    // Empties the reused collision so it doesn't go on naming colliders that may be gone by the
    // next step.
    s.collision.Refill(nullptr, Vector3::Zero(), nullptr, Vector3::Zero());
}

}  // namespace engine::physics_detail
