#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>
#include <optional>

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

uint64_t PairKey(int idA, int idB) {
    auto lo = static_cast<uint32_t>(std::min(idA, idB));
    auto hi = static_cast<uint32_t>(std::max(idA, idB));
    return (static_cast<uint64_t>(lo) << 32) | hi;
}

struct Entry {
    Collider* collider;
    Rigidbody* body;
    WorldShape shape;
    Bounds box;
    int layer;
    int id;
    bool trigger;
    bool carried;  // has a body or is a character controller
    bool moving;   // a non-kinematic body
};

struct Found {
    uint64_t key;
    int a, b;  // entry indices, a has the lower instance id
    bool trigger;
    Penetration pen;  // normal from b towards a
    Vector3 relativeVelocity;  // a minus b, before the push
    Vector3 impulse;
};

enum class Phase { Exit, Enter, Stay };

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

void RemoveClosing(Rigidbody* rb, const Vector3& n) {
    Vector3 v = rb->velocity();
    float vn = Vector3::Dot(v, n);
    if (vn < 0.0f) rb->SetVelocity(v - n * vn);
}

const char* CallbackName(Phase phase, bool trigger) {
    switch (phase) {
        case Phase::Exit: return trigger ? "OnTriggerExit" : "OnCollisionExit";
        case Phase::Enter: return trigger ? "OnTriggerEnter" : "OnCollisionEnter";
        case Phase::Stay: return trigger ? "OnTriggerStay" : "OnCollisionStay";
    }
    return "";
}

// Sends one side of an event to the live scripts on `self`'s object and on its body's object. Stops as
// soon as either collider stops taking part.
bool DeliverSide(const Event& e, Collider* self, Collider* other, bool selfIsA) {
    GameObject* objects[2] = {self->gameObjectOrNull(), nullptr};
    if (Rigidbody* rb = BodyOf(self)) {
        GameObject* bodyObject = rb->gameObjectOrNull();
        if (bodyObject != objects[0]) objects[1] = bodyObject;
    }
    std::optional<Collision> collision;
    if (!e.trigger) {
        std::vector<ContactPoint> contacts;
        Vector3 normal = selfIsA ? e.pen.normal : -e.pen.normal;
        if (e.phase != Phase::Exit)
            contacts.emplace_back(e.pen.point, normal, self, other, -e.pen.depth);
        collision.emplace(other, selfIsA ? e.relativeVelocity : -e.relativeVelocity, std::move(contacts),
                          selfIsA ? e.impulse : -e.impulse);
    }
    for (GameObject* go : objects) {
        if (go == nullptr || go->IsDestroyed()) continue;
        auto keepObject = go->shared_from_this();
        std::vector<std::shared_ptr<Component>> comps = go->components();
        for (const auto& comp : comps) {
            auto* script = dynamic_cast<ScriptBehaviour*>(comp.get());
            if (script == nullptr || script->IsDestroyed() || !script->isLive()) continue;
            if (!IsLive(self) || !IsLive(other)) return false;
            try {
                switch (e.phase) {
                    case Phase::Enter:
                        if (e.trigger) script->OnTriggerEnter(other);
                        else script->OnCollisionEnter(*collision);
                        break;
                    case Phase::Stay:
                        if (e.trigger) script->OnTriggerStay(other);
                        else script->OnCollisionStay(*collision);
                        break;
                    case Phase::Exit:
                        if (e.trigger) script->OnTriggerExit(other);
                        else script->OnCollisionExit(*collision);
                        break;
                }
            } catch (const std::exception& ex) {
                std::string where = std::string(CallbackName(e.phase, e.trigger)) + " of " + script->TypeName() +
                                    " on '" + go->name() + "'";
                Debug::LogException(ex, where);
            }
        }
    }
    return IsLive(self) && IsLive(other);
}

void Deliver(const Event& e) {
    Collider* a = e.a.Get();
    Collider* b = e.b.Get();
    if (!IsLive(a) || !IsLive(b)) return;
    if (!DeliverSide(e, a, b, true)) return;
    DeliverSide(e, b, a, false);
}

}  // namespace

bool IsLive(const Collider* c) { return c != nullptr && !c->IsDestroyed() && c->registryIndex() >= 0; }

Rigidbody* BodyOf(const Collider* c) {
    GameObject* go = c->gameObjectOrNull();
    if (go == nullptr) return nullptr;
    const World& world = World::Get();
    for (Transform* t = go->transform(); t != nullptr; t = t->parent()) {
        if (Rigidbody* rb = world.BodyOn(t->gameObject())) return rb;
    }
    return nullptr;
}

Rigidbody* World::BodyOn(const GameObject* go) const {
    if (mBodyByObject.empty()) return nullptr;
    auto it = mBodyByObject.find(go);
    return it != mBodyByObject.end() ? it->second : nullptr;
}

World& World::Get() {
    static World world;
    return world;
}

World::World() {
    AddFrameHook(FrameHookPoint::FixedStep, [](float dt) { World::Get().Step(dt); });
    AddResetHook([] { World::Get().Reset(); });
}

void World::Add(Collider* c) {
    if (c->registryIndex() >= 0) return;
    c->SetRegistryIndex(static_cast<int>(mColliders.size()));
    mColliders.push_back(c);
}

void World::Remove(Collider* c) {
    int index = c->registryIndex();
    if (index < 0) return;
    if (index < static_cast<int>(mColliders.size()) && mColliders[index] == c) {
        mColliders[index] = mColliders.back();
        mColliders[index]->SetRegistryIndex(index);
        mColliders.pop_back();
    }
    c->SetRegistryIndex(-1);
    // Its contacts end silently; a later return to the same overlap is a new contact.
    int id = c->GetInstanceID();
    for (auto it = mContacts.begin(); it != mContacts.end();) {
        auto lo = static_cast<int>(it->first >> 32);
        auto hi = static_cast<int>(it->first & 0xffffffffu);
        if (lo == id || hi == id) it = mContacts.erase(it);
        else ++it;
    }
}

void World::Add(Rigidbody* rb) {
    if (rb->registryIndex() >= 0) return;
    const GameObject* owner = rb->gameObjectOrNull();
    rb->SetRegistryIndex(static_cast<int>(mBodies.size()));
    mBodies.push_back(rb);
    mBodyOwners.push_back(owner);
    mBodyByObject.emplace(owner, rb);
}

void World::Remove(Rigidbody* rb) {
    int index = rb->registryIndex();
    if (index < 0) return;
    rb->SetRegistryIndex(-1);
    if (index >= static_cast<int>(mBodies.size()) || mBodies[index] != rb) return;
    // The owner noted at registration: the object may already read as destroyed here.
    const GameObject* owner = mBodyOwners[index];
    mBodies[index] = mBodies.back();
    mBodyOwners[index] = mBodyOwners.back();
    mBodies[index]->SetRegistryIndex(index);
    mBodies.pop_back();
    mBodyOwners.pop_back();
    auto it = mBodyByObject.find(owner);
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
        mIgnore[a] |= 1u << b;
        mIgnore[b] |= 1u << a;
    } else {
        mIgnore[a] &= ~(1u << b);
        mIgnore[b] &= ~(1u << a);
    }
}

void World::Reset() {
    for (Collider* c : mColliders) c->SetRegistryIndex(-1);
    for (Rigidbody* rb : mBodies) rb->SetRegistryIndex(-1);
    mColliders.clear();
    mBodies.clear();
    mBodyOwners.clear();
    mBodyByObject.clear();
    mContacts.clear();
    std::fill(std::begin(mIgnore), std::end(mIgnore), 0u);
    gravity = Vector3(0.0f, -9.81f, 0.0f);
    queriesHitTriggers = true;
    LayerMask::ResetNames();
}

void World::Step(float dt) {
    if (!(dt > 0.0f) || !std::isfinite(dt)) return;

    // 1. Bodies move (a copy: nothing here adds or removes bodies, but stay safe).
    std::vector<Ref<Rigidbody>> bodies(mBodies.begin(), mBodies.end());
    for (const auto& ref : bodies)
        if (Rigidbody* rb = ref.Get(); rb != nullptr && rb->registryIndex() >= 0) rb->Integrate(dt, gravity);

    // 2. World shapes.
    // A copy: shape code (the mesh bounds provider) is outside this module and could add colliders.
    const std::vector<Collider*> colliders = mColliders;
    std::vector<Entry> entries;
    entries.reserve(colliders.size());
    for (Collider* c : colliders) {
        if (!IsLive(c)) continue;
        GameObject* go = c->gameObjectOrNull();
        if (go == nullptr) continue;
        Entry e{};
        e.collider = c;
        e.body = BodyOf(c);
        auto* cc = c->isCharacterController() ? static_cast<CharacterController*>(c) : nullptr;
        if (e.body != nullptr && !e.body->detectCollisions()) continue;
        if (cc != nullptr && !cc->detectCollisions()) continue;
        e.shape = c->WorldShape();
        e.box = e.shape.Aabb();
        // A transform gone to infinity or NaN cannot touch anything (and must not reach the sort).
        if (!std::isfinite(e.box.center.x + e.box.center.y + e.box.center.z + e.box.extents.x + e.box.extents.y +
                           e.box.extents.z))
            continue;
        e.layer = go->layer();
        e.id = c->GetInstanceID();
        e.trigger = c->isTrigger();
        e.carried = e.body != nullptr || cc != nullptr;
        e.moving = e.body != nullptr && !e.body->isKinematic() && cc == nullptr;
        entries.push_back(e);
    }

    // 3. Broad phase: sweep along the axis of widest spread.
    int axis = 0;
    if (!entries.empty()) {
        Vector3 mean, sq;
        for (const Entry& e : entries) {
            mean += e.box.center;
            sq += Vector3::Scale(e.box.center, e.box.center);
        }
        float n = static_cast<float>(entries.size());
        mean /= n;
        sq /= n;
        Vector3 var = sq - Vector3::Scale(mean, mean);
        if (var.y > var[axis]) axis = 1;
        if (var.z > var[axis]) axis = 2;
    }
    std::vector<int> order(entries.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = static_cast<int>(i);
    std::vector<float> mins(entries.size()), maxs(entries.size());
    for (size_t i = 0; i < entries.size(); ++i) {
        mins[i] = entries[i].box.center[axis] - entries[i].box.extents[axis];
        maxs[i] = entries[i].box.center[axis] + entries[i].box.extents[axis];
    }
    std::sort(order.begin(), order.end(), [&](int x, int y) {
        if (mins[x] != mins[y]) return mins[x] < mins[y];
        return entries[x].id < entries[y].id;
    });

    std::vector<Found> found;
    for (size_t oi = 0; oi < order.size(); ++oi) {
        int i = order[oi];
        const Entry& ei = entries[i];
        for (size_t oj = oi + 1; oj < order.size(); ++oj) {
            int j = order[oj];
            if (mins[j] > maxs[i]) break;
            const Entry& ej = entries[j];
            if (!ei.carried && !ej.carried) continue;
            if (!ei.box.Intersects(ej.box)) continue;
            if (ei.body != nullptr && ei.body == ej.body) continue;
            if (!LayersCollide(ei.layer, ej.layer)) continue;
            bool trigger = ei.trigger || ej.trigger;
            if (!trigger && !ei.moving && !ej.moving) continue;
            bool iFirst = ei.id < ej.id;
            const Entry& ea = iFirst ? ei : ej;
            const Entry& eb = iFirst ? ej : ei;
            Penetration pen = Overlap(ea.shape, eb.shape);
            if (!pen.hit) continue;
            Found f;
            f.key = PairKey(ea.id, eb.id);
            f.a = iFirst ? i : j;
            f.b = iFirst ? j : i;
            f.trigger = trigger;
            f.pen = pen;
            Vector3 va = ea.body ? ea.body->velocity() : Vector3::Zero();
            Vector3 vb = eb.body ? eb.body->velocity() : Vector3::Zero();
            f.relativeVelocity = va - vb;
            found.push_back(f);
        }
    }
    std::sort(found.begin(), found.end(), [](const Found& x, const Found& y) { return x.key < y.key; });

    // 4. Solid contacts push moving bodies apart.
    for (Found& f : found) {
        if (f.trigger) continue;
        const Entry& ea = entries[f.a];
        const Entry& eb = entries[f.b];
        const Vector3 n = f.pen.normal;
        const float depth = f.pen.depth;
        if (ea.moving && eb.moving) {
            float wa = 1.0f / ea.body->mass(), wb = 1.0f / eb.body->mass();
            float w = wa + wb;
            MoveBody(ea.body, n * (depth * wa / w));
            MoveBody(eb.body, -n * (depth * wb / w));
            float vn = Vector3::Dot(ea.body->velocity() - eb.body->velocity(), n);
            if (vn < 0.0f) {
                float j = -vn / w;
                ea.body->SetVelocity(ea.body->velocity() + n * (j * wa));
                eb.body->SetVelocity(eb.body->velocity() - n * (j * wb));
                f.impulse = n * j;
            }
        } else if (ea.moving) {
            MoveBody(ea.body, n * depth);
            float vn = Vector3::Dot(ea.body->velocity(), n);
            RemoveClosing(ea.body, n);
            if (vn < 0.0f) f.impulse = n * (-vn * ea.body->mass());
        } else if (eb.moving) {
            MoveBody(eb.body, -n * depth);
            float vn = Vector3::Dot(eb.body->velocity(), -n);
            RemoveClosing(eb.body, -n);
            if (vn < 0.0f) f.impulse = n * (vn * eb.body->mass());
        }
    }

    // 5. Contact changes become callbacks.
    std::map<uint64_t, Contact> next;
    std::vector<Event> exits, enters, stays;
    for (const Found& f : found) {
        Contact c{entries[f.a].collider, entries[f.b].collider, f.trigger};
        Event e{Phase::Enter, f.trigger, c.a, c.b, f.pen, f.relativeVelocity, f.impulse};
        auto prev = mContacts.find(f.key);
        if (prev != mContacts.end() && prev->second.trigger == f.trigger) {
            e.phase = Phase::Stay;
            stays.push_back(e);
        } else {
            enters.push_back(e);
        }
        next.emplace(f.key, std::move(c));
    }
    for (const auto& [key, c] : mContacts) {
        auto now = next.find(key);
        if (now != next.end() && now->second.trigger == c.trigger) continue;
        if (!IsLive(c.a.Get()) || !IsLive(c.b.Get())) continue;
        exits.push_back(Event{Phase::Exit, c.trigger, c.a, c.b, Penetration{}, Vector3::Zero(), Vector3::Zero()});
    }
    mContacts = std::move(next);
    for (const Event& e : exits) Deliver(e);
    for (const Event& e : enters) Deliver(e);
    for (const Event& e : stays) Deliver(e);
}

}  // namespace engine::physics_detail
