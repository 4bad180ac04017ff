/*
 * Checks how scenes are loaded, how objects are copied from templates, how transforms keep their
 * pose under a new parent, and how delegates compare. Marker writes its lifecycle calls to one
 * global list, so the tests can compare the exact order of events across objects. Scene contents
 * come from builder functions registered in SetUp, which run when a load takes effect. During such
 * a build, or inside a BuildScope, Awake is held back until the objects are complete.
 */
#include <string>
#include <vector>

#include "CoreTestUtil.h"
#include "engine/base/Log.h"
#include "engine/core/Delegate.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/Scene.h"
#include "engine/core/ScriptBehaviour.h"
#include "engine/core/Time.h"

using namespace engine;

namespace {
// Shared by the tests of this program, hence the clear in SetUp. That clear follows the engine's
// own setup, so events raised there do not leak into a test's list.
std::vector<std::string> gEvents;

class Marker : public ScriptBehaviour {
public:
    // The fields cover what a copy has to handle: a plain value, a reference to a transform, one
    // to a component, and a list of object references.
    int value = 0;
    Ref<Transform> target;
    Ref<Marker> peer;
    std::vector<Ref<GameObject>> list;
    void Awake() override { gEvents.push_back("awake " + name() + " " + std::to_string(value)); }
    void Start() override { gEvents.push_back("start " + name()); }
    void Update() override { gEvents.push_back("update " + name()); }
    void OnDestroy() override { gEvents.push_back("destroy " + name()); }
};
}  // namespace

class Scenes : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        gEvents.clear();
        SceneManager::Register("A", [](Scene&) {
            auto* m = GameObject::Create("inA")->AddComponent<Marker>();
            m->value = 7;  // set after AddComponent, seen by awake
        });
        SceneManager::Register("B", [](Scene&) { GameObject::Create("inB")->AddComponent<Marker>(); });
    }
};

TEST_F(Scenes, SingleLoadAtNextFrameKeepsKeptAndHiddenObjects) {
    SceneManager::LoadSceneNow("A");
    EXPECT_EQ(gEvents, (std::vector<std::string>{"awake inA 7"}));
    auto* kept = GameObject::Create("kept");
    // This Marker is created and started before the list is cleared below, so the later comparison
    // shows just its update.
    kept->AddComponent<Marker>();
    KeepAcrossLoads(kept);
    auto* hidden = GameObject::Create("hidden");
    hidden->SetHideFlags(HideFlags_HideAndDontSave);
    Ref<GameObject> inA = GameObject::Find("inA");
    Engine::Step(0.02f);
    gEvents.clear();
    // The load is only requested here. The following step carries it out, while LoadSceneNow above
    // built its scene within the call.
    SceneManager::LoadScene("B");
    EXPECT_TRUE(inA);  // the rest of the frame still sees the old scene
    Engine::Step(0.02f);
    EXPECT_FALSE(inA);
    EXPECT_TRUE(Ref<GameObject>(kept));
    EXPECT_TRUE(Ref<GameObject>(hidden));
    EXPECT_EQ(SceneManager::GetActiveScene()->name(), "B");
    // Old scene destroyed, new built and started before its first update.
    EXPECT_EQ(gEvents, (std::vector<std::string>{"destroy inA", "awake inB 0", "start inB", "update kept",
                                                 "update inB"}));
    LogCapture log;
    // A name that was not registered is reported as an error.
    SceneManager::LoadScene("Nope");
    EXPECT_TRUE(log.Contains(LogType::Error, "Nope"));
}

TEST_F(Scenes, AsyncLoadReportsProgressAndHoldsActivation) {
    SceneManager::LoadSceneNow("A");
    auto op = SceneManager::LoadSceneAsync("B");
    ASSERT_TRUE(op);
    // Set before the first step, so no frame runs with activation allowed.
    op->SetAllowSceneActivation(false);
    EXPECT_FLOAT_EQ(op->Progress(), 0.0f);
    Steps(3);
    // With activation held back the progress rests at 0.9 and the old scene stays active. The last
    // tenth stands for the switch itself, made in the step after permission is given.
    EXPECT_FLOAT_EQ(op->Progress(), 0.9f);
    EXPECT_FALSE(op->IsDone());
    EXPECT_EQ(SceneManager::GetActiveScene()->name(), "A");
    op->SetAllowSceneActivation(true);
    Steps(1);
    EXPECT_TRUE(op->IsDone());
    EXPECT_FLOAT_EQ(op->Progress(), 1.0f);
    EXPECT_EQ(SceneManager::GetActiveScene()->name(), "B");
}

TEST_F(Scenes, InstantiateCopiesFieldsAndRemapsInnerReferences) {
    GameObject* tpl = GameObject::CreateTemplate("Tpl");
    GameObject* child = GameObject::CreateTemplate("Child", tpl->transform());
    GameObject* outside = GameObject::Create("Outside");
    auto* m = tpl->AddComponent<Marker>();
    auto* cm = child->AddComponent<Marker>();
    m->value = 3;
    m->target = child->transform();
    m->peer = cm;
    // One entry lies inside the copied hierarchy and one outside it; the two must be treated
    // differently by the copy.
    m->list = {child, outside};
    child->transform()->SetLocalPosition(Vector3(1, 2, 3));
    Resources::Register("Tpl", tpl);
    // Components added to templates do not get Awake, so nothing has been logged yet.
    EXPECT_TRUE(gEvents.empty());

    GameObject* copy = Instantiate(Resources::Load<GameObject>("Tpl"));
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->name(), "Tpl(Clone)");
    auto* mc = copy->GetComponent<Marker>();
    ASSERT_NE(mc, nullptr);
    EXPECT_NE(mc, m);
    EXPECT_EQ(mc->value, 3);
    Transform* copiedChild = copy->transform()->GetChild(0);
    // References to objects within the template now point at their counterparts in the copy, while
    // the one to "Outside" below still names the same object.
    EXPECT_EQ(mc->target.Get(), copiedChild);
    EXPECT_EQ(mc->peer.Get(), copiedChild->GetComponent<Marker>());
    EXPECT_EQ(mc->list[0].Get(), copiedChild->gameObject());
    EXPECT_EQ(mc->list[1].Get(), outside);
    EXPECT_EQ(m->target.Get(), child->transform());  // the original is untouched
    EXPECT_EQ(copiedChild->localPosition(), Vector3(1, 2, 3));
    // Awake runs parent first and already sees the copied value 3. Only the root's name gets the
    // "(Clone)" suffix. No frame has been stepped, so there is no start.
    EXPECT_EQ(gEvents, (std::vector<std::string>{"awake Tpl(Clone) 3", "awake Child 0"}));
    EXPECT_FALSE(copy->IsTemplate());
    EXPECT_EQ(copy->scene(), SceneManager::GetActiveScene());

    GameObject* placed = Instantiate(tpl, Vector3(5, 0, 0), Quaternion::Identity(), outside->transform());
    EXPECT_EQ(placed->transform()->parent(), outside->transform());
    EXPECT_EQ(placed->transform()->position(), Vector3(5, 0, 0));
}

TEST_F(Scenes, TransformHierarchyKeepsWorldPose) {
    auto* parent = GameObject::Create("p");
    parent->transform()->SetPosition(Vector3(10, 0, 0));
    parent->transform()->SetRotation(Quaternion::Euler(0, 90, 0));
    parent->transform()->SetLocalScale(Vector3(2, 2, 2));
    auto* child = GameObject::Create("c");
    child->transform()->SetPosition(Vector3(10, 0, 2));
    child->transform()->SetParent(parent->transform(), true);
    EXPECT_EQ(child->transform()->position(), Vector3(10, 0, 2));
    // The world offset from the parent is (0, 0, 2). Undoing the 90 degree turn about Y gives (-2,
    // 0, 0), and dividing by the scale 2 gives (-1, 0, 0).
    EXPECT_EQ(child->transform()->localPosition(), Vector3(-1, 0, 0));
    // The same steps forwards: (0, 0, 1) is scaled to (0, 0, 2), turned to (2, 0, 0) and moved by
    // (10, 0, 0).
    EXPECT_EQ(parent->transform()->TransformPoint(Vector3(0, 0, 1)), Vector3(12, 0, 0));
    EXPECT_EQ(parent->transform()->InverseTransformPoint(Vector3(12, 0, 0)), Vector3(0, 0, 1));
    // With false the local values are kept instead of the world pose, so the local (-1, 0, 0)
    // becomes the world position. As a root again, the child comes after "p", at index 1.
    child->transform()->SetParent(nullptr, false);
    EXPECT_EQ(child->transform()->position(), Vector3(-1, 0, 0));
    EXPECT_EQ(child->transform()->GetSiblingIndex(), 1);
    LogCapture log;
    parent->transform()->SetParent(parent->transform());
    EXPECT_TRUE(log.Contains(LogType::Error, "child of itself"));
}

namespace {
struct Receiver {
    int hits = 0;
    void Hit(int v) { hits += v; }
};
}  // namespace

TEST(Delegates, EqualByReceiverAndMethodOrSameObject) {
    auto rec = std::make_shared<Receiver>();
    using D = Delegate<void(int)>;
    D a = D::Bind(rec, &Receiver::Hit);
    D b = D::Bind(rec, &Receiver::Hit);
    D lambda = [](int) {};
    D copy = lambda;
    EXPECT_TRUE(a == b);
    EXPECT_TRUE(lambda == copy);
    // Two lambdas with the same body are still separate objects; equality for them needs a copy of
    // one delegate.
    EXPECT_FALSE(lambda == D([](int) {}));
    Event<int> ev;
    ev += a;
    ev += lambda;
    ev.Invoke(2);
    EXPECT_EQ(rec->hits, 2);
    // b was never added itself, but it equals a through receiver and method. The lambda stays,
    // which leaves a count of 1 and no further hits.
    ev -= b;  // removes the bound one by identity
    ev.Invoke(3);
    EXPECT_EQ(rec->hits, 2);
    EXPECT_EQ(ev.Count(), 1u);
}

namespace {
class Seeker : public ScriptBehaviour {
public:
    bool found = false;
    // The result depends on when this runs: it finds a Marker only if one exists by then.
    void Awake() override { found = FindObjectOfType<Marker>() != nullptr; }
};
}  // namespace

TEST_F(Scenes, AwakeInABuildFindsObjectsBuiltLaterInTheSameBuild) {
    Seeker* seeker;
    {
        // Closing the scope releases the pending Awake calls, so the check has to stand after the
        // brace. By then the marker exists, though it was created after the seeker.
        BuildScope scope;
        seeker = GameObject::Create("seeker")->AddComponent<Seeker>();
        GameObject::Create("marker")->AddComponent<Marker>();
    }
    EXPECT_TRUE(seeker->found);
}
