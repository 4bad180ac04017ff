// A randomised scene, changed between steps in every way scripts can change it, against a brute-force
// reference: every step must deliver exactly the contact callbacks, in exactly the order, that testing
// every pair of colliders gives, and the queries must find exactly what testing every collider finds.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "PhysicsTestUtil.h"
#include "engine/physics/PhysicsGeometry.h"

using namespace engine;

namespace {

// One list for all recorders, so the order of callbacks across different objects is kept and can
// be compared.
std::vector<std::string>& Log() {
    static std::vector<std::string> log;
    return log;
}

// Every object of the scene carries one: it writes "<callback> <own object> <other collider>".
class Recorder : public ScriptBehaviour {
public:
    void Note(const char* what, const std::string& other) { Log().push_back(std::string(what) + " " + name() + " " + other); }
    void OnTriggerEnter(Collider* o) override { Note("TriggerEnter", o->name()); }
    void OnTriggerStay(Collider* o) override { Note("TriggerStay", o->name()); }
    void OnTriggerExit(Collider* o) override { Note("TriggerExit", o->name()); }
    void OnCollisionEnter(const Collision& c) override { Note("CollisionEnter", c.collider()->name()); }
    void OnCollisionStay(const Collision& c) override { Note("CollisionStay", c.collider()->name()); }
    void OnCollisionExit(const Collision& c) override { Note("CollisionExit", c.collider()->name()); }
};

using Key = std::pair<int, int>;  // lower instance id first

// Holds references instead of plain pointers because a contact is kept from one step to the next,
// and its colliders are looked at again then.
struct RefContact {
    Ref<Collider> a, b;
    bool trigger = false;
};

// Holds the scene together with the reference model of its contacts. For each step the caller
// moves the bodies, mutates, may check queries, asks for the expected callbacks and then
// simulates. The expected list must be taken before the simulation, since it is worked out from
// the state at that moment.
class RandomScene {
public:
    explicit RandomScene(unsigned seed) : mRng(seed) {}

    void Build() {
        // Layer() deals out 0, 8 and 9, so some pairs that overlap must still stay silent.
        Physics::IgnoreLayerCollision(8, 9);
        for (int i = 0; i < 6; ++i) {
            GameObject* h = Object("holder" + std::to_string(i), nullptr);
            h->transform()->SetPosition(Point());
            // Turned and unevenly scaled parents make the world shape of a child depend on more
            // than its own position.
            h->transform()->SetEulerAngles(Vector3(Range(0, 360), Range(0, 360), Range(0, 360)));
            h->transform()->SetLocalScale(Vector3(Range(0.5f, 1.5f), Range(0.5f, 1.5f), Range(0.5f, 1.5f)));
            mHolders.push_back(h->transform());
        }
        for (int i = 0; i < 6; ++i) {
            GameObject* b = Object("body" + std::to_string(i), nullptr);
            b->transform()->SetPosition(Point());
            Rigidbody* rb = b->AddComponent<Rigidbody>();
            rb->SetUseGravity(false);
            // The first four are kinematic, and MoveBodies relies on that same count.
            rb->SetIsKinematic(i < 4);  // the other two only move when pushed out of solid colliders
            mBodies.push_back(b->transform());
            AddShape(b);
            // Bodies 0, 2 and 4 get a second collider on a child object without a body of its own.
            // This covers colliders that share a body and callbacks that also go to the body's
            // object.
            if (i % 2 == 0) AddShape(Object("part" + std::to_string(i), b->transform()));
        }
        for (int i = 0; i < 40; ++i) {
            Transform* parent = Chance(0.3f) ? mHolders[Index(mHolders.size())].Get() : nullptr;
            AddShape(Object("static" + std::to_string(i), parent));
        }
        GameObject* walker = Object("walker", nullptr);
        walker->transform()->SetPosition(Point());
        // The walker must stay last in the list, because MoveBodies finds it with back().
        mColliders.push_back(walker->AddComponent<CharacterController>());
        // Records the starting state, so that the first change from live to not live is noticed.
        NoteLiveness();
    }

    // One random change of the kind a script makes between steps.
    void Mutate() {
        // The pick is not limited to live colliders, so changes also hit ones that are switched
        // off and must show once they return.
        Collider* c = mColliders[Index(mColliders.size())].Get();
        // Gives 0 to 11. The default branch takes 11 and has an effect just when the walker was
        // picked.
        switch (Index(12)) {
            case 0:
                if (c) c->transform()->SetPosition(Point());
                break;
            case 1: {
                Transform* h = mHolders[Index(mHolders.size())].Get();
                if (Chance(0.5f)) h->Translate(Vector3(Range(-1, 1), Range(-1, 1), Range(-1, 1)), Space::World);
                else if (Chance(0.5f)) h->Rotate(Vector3(0, Range(-30, 30), 0));
                else h->SetLocalScale(Vector3(Range(0.5f, 1.5f), Range(0.5f, 1.5f), Range(0.5f, 1.5f)));
                break;
            }
            case 2:
                if (c) {
                    c->SetEnabled(false);
                    // Must run between off and on. Otherwise the model would see a collider that
                    // was live all along and expect a stay, where a fresh enter is due.
                    NoteLiveness();
                    if (Chance(0.5f)) c->SetEnabled(true);  // back before the step: a fresh contact
                }
                break;
            case 3:
                if (c) {
                    GameObject* go = c->gameObject();
                    // Works on the whole object, so colliders on its children drop out or return
                    // with it.
                    go->SetActive(!go->activeSelf());
                }
                break;
            case 4:
                // Static to carried and back: into a body's hierarchy, or out to a holder or the root.
                if (c && !c->isCharacterController() && c->gameObject()->GetComponent<Rigidbody>() == nullptr) {
                    Transform* to = Chance(0.5f) ? mBodies[Index(mBodies.size())].Get()
                                                 : (Chance(0.5f) ? mHolders[Index(mHolders.size())].Get() : nullptr);
                    // True keeps the world position, so the change is mainly one of who carries
                    // the collider.
                    c->transform()->SetParent(to, true);
                }
                break;
            case 5:
                if (c && !c->isCharacterController() && c->transform()->parent() == nullptr) {
                    if (Rigidbody* rb = c->gameObject()->GetComponent<Rigidbody>()) {
                        // Tests whether the name starts with "static". Just those objects lose
                        // their body again, so the six in mBodies keep theirs.
                        if (c->name().rfind("static", 0) == 0) Object::DestroyImmediate(rb);
                    } else {
                        Rigidbody* added = c->gameObject()->AddComponent<Rigidbody>();
                        // Without gravity and kinematic, the body stays put during the step, which
                        // the expected list depends on.
                        added->SetUseGravity(false);
                        added->SetIsKinematic(true);
                    }
                }
                break;
            case 6:
                // On a pair that keeps touching this can change the kind of contact: the old kind
                // exits and the new kind enters in the same step.
                if (c) c->SetIsTrigger(!c->isTrigger());
                break;
            case 7:
                if (c) c->gameObject()->SetLayer(Layer());
                break;
            case 8:
                // A cast of null gives null, so this chain needs no check of c. A walker matches
                // none of the shapes here unless it is also one of these types.
                if (auto* box = dynamic_cast<BoxCollider*>(c)) box->SetSize(Vector3(Range(0.3f, 2), Range(0.3f, 2), Range(0.3f, 2)));
                else if (auto* sphere = dynamic_cast<SphereCollider*>(c)) sphere->SetRadius(Range(0.2f, 1.2f));
                else if (auto* capsule = dynamic_cast<CapsuleCollider*>(c)) capsule->SetHeight(Range(0.5f, 3));
                else if (auto* mesh = dynamic_cast<MeshCollider*>(c)) mesh->SetLocalBounds(Bounds(Vector3::Zero(), Vector3(Range(0.3f, 2), 1, 1)));
                break;
            case 9:
                // A body that stops detecting takes all colliders it carries out of contact,
                // though they remain visible to queries.
                if (Rigidbody* rb = mBodies[Index(mBodies.size())]->gameObject()->GetComponent<Rigidbody>())
                    rb->SetDetectCollisions(!rb->detectCollisions());
                break;
            case 10:
                if (c) c->transform()->Rotate(Vector3(Range(-45, 45), Range(-45, 45), 0));
                break;
            default:
                if (c && c->isCharacterController()) static_cast<CharacterController*>(c)->SetDetectCollisions(Chance(0.5f));
                break;
        }
        NoteLiveness();
    }

    // The kinematic bodies move every step, as scripts move the drill.
    void MoveBodies() {
        // Small moves against shapes of about unit size, so many contacts last several steps and
        // stays are tested along with enters and exits.
        for (size_t i = 0; i < 4; ++i)
            mBodies[i]->Translate(Vector3(Range(-0.4f, 0.4f), Range(-0.4f, 0.4f), Range(-0.4f, 0.4f)), Space::World);
        if (Collider* walker = mColliders.back().Get()) walker->transform()->Translate(Vector3(Range(-0.5f, 0.5f), 0, Range(-0.5f, 0.5f)));
    }

    // What the coming step must deliver, from the state now (the bodies do not move by themselves).
    std::vector<std::string> ExpectedStep() {
        // The map is sorted by the lower id and then the higher one, and walking it in that order
        // gives the expected order within each group.
        std::map<Key, RefContact> now;
        std::vector<Collider*> live = Live();
        for (size_t i = 0; i < live.size(); ++i)
            for (size_t j = i + 1; j < live.size(); ++j) {
                Collider* x = live[i];
                Collider* y = live[j];
                // Puts the lower id first, so a pair has one key whatever its order in the list,
                // and the side with the lower id is told first.
                if (x->GetInstanceID() > y->GetInstanceID()) std::swap(x, y);
                bool trigger = false;
                if (Touch(x, y, trigger)) now[{x->GetInstanceID(), y->GetInstanceID()}] = RefContact{x, y, trigger};
            }
        std::vector<std::string> exits, enters, stays;
        for (const auto& [key, old] : mContacts) {
            auto it = now.find(key);
            // Same pair and same kind: the contact goes on. If the kind changed, the old one still
            // has to exit here.
            if (it != now.end() && it->second.trigger == old.trigger) continue;
            // An exit is expected just while both colliders take part.
            if (!IsLive(old.a.Get()) || !IsLive(old.b.Get())) continue;
            Deliver(exits, old.trigger ? "TriggerExit" : "CollisionExit", old.a.Get(), old.b.Get());
        }
        for (const auto& [key, c] : now) {
            auto it = mContacts.find(key);
            // A pair that changed kind counts as new. A solid contact turned trigger gives
            // CollisionExit in the exits and TriggerEnter in the enters.
            const bool stay = it != mContacts.end() && it->second.trigger == c.trigger;
            const char* what = c.trigger ? (stay ? "TriggerStay" : "TriggerEnter") : (stay ? "CollisionStay" : "CollisionEnter");
            Deliver(stay ? stays : enters, what, c.a.Get(), c.b.Get());
        }
        // The current contacts become the previous ones, so this may run just once per simulated
        // step. A second call would report the enters as stays.
        mContacts = std::move(now);
        // Exits come first for the whole scene, then enters, then stays.
        std::vector<std::string> all = std::move(exits);
        all.insert(all.end(), enters.begin(), enters.end());
        all.insert(all.end(), stays.begin(), stays.end());
        return all;
    }

    // Queries at a random place against every live collider.
    void CheckQueries(int step) {
        SCOPED_TRACE("queries before step " + std::to_string(step));
        const Vector3 p = Point();
        const float r = Range(0.2f, 2.5f);
        // The reference uses the engine's own shape tests, so what is compared is which colliders
        // a query finds, not the geometry itself.
        const physics_detail::WorldShape sphere = physics_detail::WorldShape::Sphere(p, r);
        EXPECT_EQ(Ids(Physics::OverlapSphere(p, r)), Expected(sphere, Physics::AllLayers));
        // The shift binds tighter than the or, so the mask holds layers 8 and 0 and leaves out 9.
        const int mask = 1 << 8 | 1;
        EXPECT_EQ(Physics::CheckSphere(p, r, mask), !Expected(sphere, mask).empty());
        const Quaternion q = Quaternion::Euler(Range(0, 90), Range(0, 90), 0);
        const Vector3 half(Range(0.2f, 2), Range(0.2f, 2), Range(0.2f, 2));
        EXPECT_EQ(Ids(Physics::OverlapBox(p, half, q)), Expected(physics_detail::WorldShape::Box(p, q, half), Physics::AllLayers));

        const Vector3 dir = Vector3(Range(-1, 1), Range(-1, 1), Range(-1, 1)).Normalized();
        // A zero vector gives no direction to cast in, so the ray part is skipped.
        if (dir == Vector3::Zero()) return;
        const float far = Chance(0.5f) ? Maths::Infinity : Range(1, 12);
        std::vector<int> expectAll;
        // 0 stands for no hit, so this relies on no collider having the instance id 0.
        int nearest = 0;
        float best = Maths::Infinity;
        for (Collider* c : Live()) {
            if (!LayerMask(Physics::DefaultRaycastLayers).Contains(c->gameObject()->layer())) continue;
            float d;
            Vector3 n;
            if (!physics_detail::RayShape(c->WorldShape(), p, dir, far, d, n)) continue;
            expectAll.push_back(c->GetInstanceID());
            // Keeps the smallest distance found so far; at equal distances the collider that comes
            // first in the list stays.
            if (d < best) best = d, nearest = c->GetInstanceID();
        }
        std::sort(expectAll.begin(), expectAll.end());
        RaycastHit hit;
        const bool got = Physics::Raycast(p, dir, hit, far);
        EXPECT_EQ(got, nearest != 0);
        if (got) {
            EXPECT_EQ(hit.collider()->GetInstanceID(), nearest);
        }
        std::vector<int> all;
        for (const RaycastHit& h : Physics::RaycastAll(Ray(p, dir), far)) all.push_back(h.collider()->GetInstanceID());
        // Both lists are sorted by id, so this compares which colliders were hit and leaves their
        // order aside.
        std::sort(all.begin(), all.end());
        EXPECT_EQ(all, expectAll);
    }

    void MoveBodiesAndNote() {
        MoveBodies();
        NoteLiveness();
    }

private:
    GameObject* Object(const std::string& name, Transform* parent) {
        GameObject* go = GameObject::Create(name, parent);
        go->AddComponent<Recorder>();
        go->SetLayer(Layer());
        return go;
    }

    void AddShape(GameObject* go) {
        // Root objects get a point in the scene, replacing the one Build gave a body. Children get
        // a small local offset, so they stay near their parent.
        if (go->transform()->parent() == nullptr) go->transform()->SetPosition(Point());
        else go->transform()->SetLocalPosition(Vector3(Range(-1, 1), Range(-1, 1), Range(-1, 1)));
        if (Chance(0.3f)) go->transform()->SetEulerAngles(Vector3(Range(0, 360), Range(0, 360), Range(0, 360)));
        Collider* c = nullptr;
        switch (Index(4)) {
            case 0: {
                auto* box = go->AddComponent<BoxCollider>();
                box->SetSize(Vector3(Range(0.3f, 2), Range(0.3f, 2), Range(0.3f, 2)));
                c = box;
                break;
            }
            case 1: {
                auto* sphere = go->AddComponent<SphereCollider>();
                sphere->SetRadius(Range(0.2f, 1.2f));
                c = sphere;
                break;
            }
            case 2: {
                auto* capsule = go->AddComponent<CapsuleCollider>();
                capsule->SetDirection(Index(3));
                capsule->SetHeight(Range(0.5f, 3));
                c = capsule;
                break;
            }
            default: {
                auto* mesh = go->AddComponent<MeshCollider>();
                mesh->SetLocalBounds(Bounds(Vector3::Zero(), Vector3(Range(0.3f, 2), 1, 1)));
                c = mesh;
                break;
            }
        }
        c->SetIsTrigger(Chance(0.4f));
        mColliders.push_back(c);
    }

    // Null counts as not live, so a reference that has lost its collider needs no separate check.
    static bool IsLive(const Collider* c) { return c != nullptr && c->isLive(); }

    std::vector<Collider*> Live() const {
        std::vector<Collider*> out;
        for (const auto& ref : mColliders)
            if (IsLive(ref.Get())) out.push_back(ref.Get());
        return out;
    }

    // The nearest live body on the collider's object or above it.
    static Rigidbody* BodyOf(const Collider* c) {
        // Starts at the collider's own object, so a body there wins over one further up. A body
        // that is not live is passed over and the search goes on above it.
        for (Transform* t = c->transform(); t != nullptr; t = t->parent())
            if (Rigidbody* rb = t->gameObject()->GetComponent<Rigidbody>(); rb != nullptr && rb->isLive()) return rb;
        return nullptr;
    }

    static bool Finite(const Bounds& b) {
        // One infinite or NaN part makes the whole sum infinite or NaN, so a single test covers
        // all six values.
        return std::isfinite(b.center.x + b.center.y + b.center.z + b.extents.x + b.extents.y + b.extents.z);
    }

    // The rules of a contact, tested on one pair (x has the lower instance id).
    static bool Touch(Collider* x, Collider* y, bool& trigger) {
        Rigidbody* bx = BodyOf(x);
        Rigidbody* by = BodyOf(y);
        auto* cx = x->isCharacterController() ? static_cast<CharacterController*>(x) : nullptr;
        auto* cy = y->isCharacterController() ? static_cast<CharacterController*>(y) : nullptr;
        if ((bx && !bx->detectCollisions()) || (by && !by->detectCollisions())) return false;
        if ((cx && !cx->detectCollisions()) || (cy && !cy->detectCollisions())) return false;
        // Two colliders with neither a body nor a controller never make a contact, even when they
        // overlap.
        if (!bx && !cx && !by && !cy) return false;
        // Colliders carried by the same body do not touch each other, as with body0 and part0
        // while the part stays attached.
        if (bx && bx == by) return false;
        if (Physics::GetIgnoreLayerCollision(x->gameObject()->layer(), y->gameObject()->layer())) return false;
        const Bounds boxX = x->bounds(), boxY = y->bounds();
        if (!Finite(boxX) || !Finite(boxY) || !boxX.Intersects(boxY)) return false;
        // Set just before the last checks, so the caller may read it just when the result is true.
        trigger = x->isTrigger() || y->isTrigger();
        // A solid contact needs a body that is not kinematic, and a controller does not count as
        // one. A kinematic body resting in a solid static box therefore gives no callback, while a
        // trigger in its place does.
        const bool moving = (bx && !bx->isKinematic() && !cx) || (by && !by->isKinematic() && !cy);
        if (!trigger && !moving) return false;
        return physics_detail::Overlap(x->WorldShape(), y->WorldShape()).hit;
    }

    // One side after the other: each collider's object, then its body's object when that is another.
    static void Deliver(std::vector<std::string>& out, const char* what, Collider* a, Collider* b) {
        // If part2 on body2 enters the trigger static7 and has the lower id, the lines are
        // "TriggerEnter part2 static7", "TriggerEnter body2 static7" and "TriggerEnter static7
        // part2". The other side is named by its collider, not its body.
        for (auto [self, other] : {std::pair{a, b}, std::pair{b, a}}) {
            out.push_back(std::string(what) + " " + self->name() + " " + other->name());
            if (Rigidbody* rb = BodyOf(self); rb != nullptr && rb->gameObject() != self->gameObject())
                out.push_back(std::string(what) + " " + rb->gameObject()->name() + " " + other->name());
        }
    }

    // A collider that stopped taking part has lost its contacts, even if it is back already.
    void NoteLiveness() {
        for (const auto& ref : mColliders) {
            Collider* c = ref.Get();
            if (c == nullptr) continue;
            const bool live = c->isLive();
            // Inserts just when the id is new, so for a known collider the iterator still gives
            // the earlier state to compare with.
            auto [it, made] = mWasLive.emplace(c->GetInstanceID(), live);
            // Just the change from live to not live drops contacts. Coming back drops nothing, so
            // the off state has to be noted while it lasts.
            if (!made && it->second && !live) Forget(c->GetInstanceID());
            it->second = live;
        }
    }
    void Forget(int id) {
        // Erasing returns the next entry, which keeps the loop valid while it removes contacts
        // with the id on either side.
        for (auto it = mContacts.begin(); it != mContacts.end();)
            it = it->first.first == id || it->first.second == id ? mContacts.erase(it) : std::next(it);
    }

    std::vector<int> Expected(const physics_detail::WorldShape& probe, int mask) const {
        std::vector<int> out;
        for (Collider* c : Live()) {
            if (!LayerMask(mask).Contains(c->gameObject()->layer())) continue;
            const physics_detail::WorldShape s = c->WorldShape();
            // Requires the bounding boxes to meet as well as the shapes themselves, the same two
            // stages that Touch applies to a pair.
            if (s.Aabb().Intersects(probe.Aabb()) && physics_detail::Overlap(probe, s).hit) out.push_back(c->GetInstanceID());
        }
        std::sort(out.begin(), out.end());
        return out;
    }
    static std::vector<int> Ids(const std::vector<Collider*>& found) {
        std::vector<int> out;
        for (Collider* c : found) out.push_back(c->GetInstanceID());
        std::sort(out.begin(), out.end());
        return out;
    }

    float Range(float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(mRng); }
    // Both ends of the distribution are included, hence n - 1. The count must be at least 1,
    // because 0 would wrap round to a huge value.
    size_t Index(size_t n) { return std::uniform_int_distribution<size_t>(0, n - 1)(mRng); }
    bool Chance(float p) { return Range(0, 1) < p; }
    // The compiler may choose the order of the three draws, so a seed can give a different scene
    // in another build.
    Vector3 Point() { return Vector3(Range(0, 8), Range(0, 8), Range(0, 8)); }
    // Works out at 70 percent on layer 0 and 15 percent each on 8 and 9.
    int Layer() { return Chance(0.7f) ? 0 : (Chance(0.5f) ? 8 : 9); }

    std::mt19937 mRng;
    std::vector<Ref<Transform>> mHolders, mBodies;
    std::vector<Ref<Collider>> mColliders;
    // Keyed by instance id and updated by NoteLiveness alone.
    std::map<int, bool> mWasLive;
    std::map<Key, RefContact> mContacts;
};

}  // namespace

TEST_F(PhysicsTest, RandomScenesDeliverWhatTestingEveryPairGivesInTheSameOrder) {
    for (unsigned seed : {1u, 2u, 3u, 4u}) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        // Clears the scene of the previous seed, which the fixture would do just once for the
        // whole test.
        Engine::Reset();
        Log().clear();
        RandomScene scene(seed);
        scene.Build();
        for (int step = 0; step < 120; ++step) {
            scene.MoveBodiesAndNote();
            // Three changes per step over 120 steps give 360 changes for each seed, and they can
            // combine before a single step.
            for (int m = 0; m < 3; ++m) scene.Mutate();
            if (step % 4 == 0) scene.CheckQueries(step);
            const std::vector<std::string> expected = scene.ExpectedStep();
            // Empties the log right before the step, so it holds the callbacks of this step alone.
            Log().clear();
            Physics::Simulate(0.02f);
            // Stops at the first difference, since the model and the engine would carry different
            // contacts into later steps.
            ASSERT_EQ(Log(), expected) << "step " << step;
        }
    }
}
