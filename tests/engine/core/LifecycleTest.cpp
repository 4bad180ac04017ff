/*
 * Drives the engine's frame loop by hand and checks which script callbacks run, and in what order.
 * A recording component appends "id.Callback" to one shared list, and the tests compare that list,
 * mostly whole, so an extra, missing or reordered call fails. Engine::Step advances one frame by
 * the seconds given. The list is emptied between actions so that each expectation covers just what
 * happened since the last clear.
 */
#include <string>
#include <vector>

#include "CoreTestUtil.h"
#include "engine/base/Log.h"
#include "engine/core/GameObject.h"
#include "engine/core/ScriptBehaviour.h"
#include "engine/core/Time.h"

using namespace engine;

namespace {
std::vector<std::string> gCalls;

class Recorder : public ScriptBehaviour {
public:
    // Stays "?" in the records of callbacks that run before a test assigns an id.
    std::string id = "?";
    bool throwInUpdate = false;
    void Awake() override { gCalls.push_back(id + ".Awake"); }
    void OnEnable() override { gCalls.push_back(id + ".OnEnable"); }
    void Start() override { gCalls.push_back(id + ".Start"); }
    void FixedUpdate() override { gCalls.push_back(id + ".FixedUpdate"); }
    void Update() override {
        gCalls.push_back(id + ".Update");
        // Thrown after the call is recorded, so the list still shows that Update was entered.
        if (throwInUpdate) throw std::runtime_error("bad update");
    }
    void LateUpdate() override { gCalls.push_back(id + ".LateUpdate"); }
    void OnDisable() override { gCalls.push_back(id + ".OnDisable"); }
    void OnDestroy() override { gCalls.push_back(id + ".OnDestroy"); }
};

// The id is set only after AddComponent returns. On an active object outside a BuildScope, Awake
// and OnEnable have already run by then and are recorded under "?".
Recorder* Make(const std::string& id, Transform* parent = nullptr) {
    auto* go = GameObject::Create(id, parent);
    auto* r = go->AddComponent<Recorder>();
    r->id = id;
    return r;
}
}  // namespace

class Lifecycle : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The list is global and outlives each test, so entries left by the previous one must go.
        gCalls.clear();
    }
};

TEST_F(Lifecycle, FrameRunsPhasesInDocumentedOrder) {
    Recorder* a;
    Recorder* b;
    {
        BuildScope scope;  // fields set before awake, as a scene build does
        a = Make("a");
        b = Make("b");
    }
    // Closing the scope wakes the objects in creation order, each getting Awake and OnEnable
    // together. Start waits for the first frame.
    EXPECT_EQ(gCalls, (std::vector<std::string>{"a.Awake", "a.OnEnable", "b.Awake", "b.OnEnable"}));
    gCalls.clear();
    Engine::Step(0.02f);
    // Each phase finishes for both objects before the next begins, and Start comes before even the
    // first FixedUpdate.
    EXPECT_EQ(gCalls, (std::vector<std::string>{"a.Start", "b.Start", "a.FixedUpdate", "b.FixedUpdate", "a.Update",
                                                "b.Update", "a.LateUpdate", "b.LateUpdate"}));
    gCalls.clear();
    Object::Destroy(a->gameObject());
    Engine::Step(0.01f);  // no fixed step this frame
    // The destroyed object still gets its Update and LateUpdate in this frame. Its OnDisable and
    // OnDestroy follow once b's LateUpdate is done.
    EXPECT_EQ(gCalls, (std::vector<std::string>{"a.Update", "b.Update", "a.LateUpdate", "b.LateUpdate", "a.OnDisable",
                                                "a.OnDestroy"}));
    EXPECT_FALSE(Ref<Recorder>(b) == nullptr);
}

TEST_F(Lifecycle, ThrowingCallbackIsLoggedAndFrameGoesOn) {
    LogCapture log;
    Recorder* a = Make("a");
    Make("b");
    a->throwInUpdate = true;
    Engine::Step(0.001f);
    EXPECT_TRUE(log.Contains(LogType::Exception, "Update of"));
    EXPECT_TRUE(log.Contains("bad update"));
    // Since a was made first, finding b's Update shows that the exception ended neither the phase
    // nor the frame.
    EXPECT_NE(std::find(gCalls.begin(), gCalls.end(), "b.Update"), gCalls.end());
    EXPECT_NE(std::find(gCalls.begin(), gCalls.end(), "b.LateUpdate"), gCalls.end());
}

TEST_F(Lifecycle, ActivationAndEnableDriveCallbacks) {
    Recorder* parent = Make("p");
    Recorder* child = Make("c", parent->transform());
    gCalls.clear();
    parent->gameObject()->SetActive(false);
    EXPECT_EQ(gCalls, (std::vector<std::string>{"p.OnDisable", "c.OnDisable"}));
    // Deactivating the parent leaves the child's own flag set, which is why reactivating the
    // parent alone brings the child back.
    EXPECT_FALSE(child->gameObject()->activeInHierarchy());
    EXPECT_TRUE(child->gameObject()->activeSelf());
    gCalls.clear();
    parent->gameObject()->SetActive(true);
    EXPECT_EQ(gCalls, (std::vector<std::string>{"p.OnEnable", "c.OnEnable"}));
    gCalls.clear();
    child->SetEnabled(false);
    Engine::Step(0.001f);
    // The child was disabled before any frame ran, so its Start is still owed. A step of 0.001 is
    // too short for a FixedUpdate.
    EXPECT_EQ(gCalls, (std::vector<std::string>{"c.OnDisable", "p.Start", "p.Update", "p.LateUpdate"}));
    gCalls.clear();
    child->SetEnabled(true);  // starts late: right before its first update
    Engine::Step(0.001f);
    // The late Start comes before p.Update too: pending Starts run ahead of the whole update
    // phase.
    EXPECT_EQ(gCalls, (std::vector<std::string>{"c.OnEnable", "c.Start", "p.Update", "c.Update", "p.LateUpdate",
                                                "c.LateUpdate"}));
}

TEST_F(Lifecycle, InactiveObjectWakesOnFirstActivationAndTemplatesNever) {
    auto* go = GameObject::Create("x");
    // Deactivated before the component is added, so adding it wakes nothing.
    go->SetActive(false);
    auto* r = go->AddComponent<Recorder>();
    EXPECT_TRUE(gCalls.empty());
    EXPECT_FALSE(r->isAwake());
    go->SetActive(true);
    EXPECT_EQ(gCalls, (std::vector<std::string>{"?.Awake", "?.OnEnable"}));
    gCalls.clear();
    auto* tpl = GameObject::CreateTemplate("tpl");
    tpl->AddComponent<Recorder>();
    Engine::Step(0.02f);
    for (auto& c : gCalls) EXPECT_EQ(c.rfind("?.", 0), 0u);
    // A template counts as inactive without any SetActive(false) call, and belongs to no scene.
    EXPECT_FALSE(tpl->activeInHierarchy());
    EXPECT_EQ(tpl->scene(), nullptr);
}

TEST_F(Lifecycle, DestroyedHandlesReadAsNoneEverywhere) {
    Recorder* r = Make("a");
    Recorder* child = Make("child", r->transform());
    Ref<GameObject> goRef = r->gameObject();
    Ref<Recorder> compRef = r;
    // Only the parent is destroyed below, so these two handles show that its children go with it.
    Ref<Transform> childT = child->transform();
    Ref<Recorder> childRef = child;
    Object::Destroy(r->gameObject());
    EXPECT_TRUE(goRef);  // destroys take effect at the end of the frame
    Engine::Step(0.02f);
    EXPECT_FALSE(goRef);
    EXPECT_FALSE(compRef);
    EXPECT_FALSE(childT);
    EXPECT_FALSE(childRef);
    EXPECT_TRUE(goRef == nullptr);
    // Using a dead handle throws instead of reaching the destroyed object.
    EXPECT_THROW(goRef->name(), MissingReferenceException);
    EXPECT_EQ(GameObject::Find("a"), nullptr);
    EXPECT_EQ(FindObjectOfType<Recorder>(), nullptr);
}

TEST_F(Lifecycle, ComponentLookupsAndTags) {
    Recorder* root = Make("root");
    Recorder* mid = Make("mid", root->transform());
    Recorder* leaf = Make("leaf", mid->transform());
    mid->gameObject()->SetTag("Coin");
    // Both searches begin with the object itself, so each returns its own caller here.
    EXPECT_EQ(root->GetComponentInChildren<Recorder>(), root);
    EXPECT_EQ(leaf->GetComponentInParent<Recorder>(), leaf);
    EXPECT_EQ(root->GetComponentsInChildren<Recorder>().size(), 3u);
    mid->gameObject()->SetActive(false);
    // Switching off mid also hides leaf beneath it, so the count drops from 3 to 1 unless inactive
    // objects are asked for.
    EXPECT_EQ(root->GetComponentsInChildren<Recorder>().size(), 1u);
    EXPECT_EQ(root->GetComponentsInChildren<Recorder>(true).size(), 3u);
    EXPECT_EQ(GameObject::FindWithTag("Coin"), nullptr);  // inactive
    mid->gameObject()->SetActive(true);
    EXPECT_EQ(GameObject::FindWithTag("Coin"), mid->gameObject());
    EXPECT_TRUE(mid->CompareTag("Coin"));
    // The path starts below root, and a missing last part gives null, not the deepest match.
    EXPECT_EQ(root->transform()->Find("mid/leaf"), leaf->transform());
    EXPECT_EQ(root->transform()->Find("mid/none"), nullptr);
    EXPECT_NE(root->GetInstanceID(), mid->GetInstanceID());
    EXPECT_NE(root->GetInstanceID(), 0);
}
