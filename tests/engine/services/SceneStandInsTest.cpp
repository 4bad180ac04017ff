/*
 * Exercises asynchronous content loading, the life cycle of a task, hit reporting, child listing
 * and the reset of service state. Content operations advance with Engine::Step or with a direct
 * PollForTests, so the tests start an operation, count polls and then read its status. Loader and
 * engine keep static state, which is why the fixture clears both before and after each test.
 */
#include <gtest/gtest.h>

#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "engine/core/ScriptBehaviour.h"
#include "engine/core/Time.h"
#include "engine/services/ActionTask.h"
#include "engine/services/ChildEnumerator.h"
#include "engine/services/ContentLoader.h"
#include "engine/services/FreeLookCamera.h"
#include "engine/services/HitDetector.h"
#include "engine/services/Application.h"
#include "engine/services/NativeBridge.h"
#include "engine/services/PublisherSdk.h"

using namespace engine;

namespace {

// Empty component that lets a test ask for a load result by component type.
class PopupMarker : public ScriptBehaviour {};

// Waits for a content load in a routine, as the asset wrapper does.
class LoadWaiter : public ScriptBehaviour {
public:
    // Must be set before Wait is started, because the routine body hands it to the wait.
    std::shared_ptr<ContentOperation> op;
    bool resumed = false;
    // Stays -1 as long as the routine has not got past its wait, a value no real frame has.
    int frameResumed = -1;
    Routine Wait() {
        co_await WaitForOperation(op);
        resumed = true;
        frameResumed = Time::frameCount();
    }
};

class SceneStandIns : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Reset();
        ContentLoader::Clear();
    }
    void TearDown() override {
        ContentLoader::Clear();
        Engine::Reset();
    }
};

}  // namespace

TEST_F(SceneStandIns, LocalContentLoadsInNextFrameAndResumesWaitingRoutine) {
    GameObject* popup = GameObject::CreateTemplate("PopupSetting");
    popup->AddComponent<PopupMarker>();
    // Registered without a size or a poll count, the key counts as local: its download size is 0
    // and one step completes the load.
    ContentLoader::Register("PopupSetting", popup);

    auto size = ContentLoader::GetDownloadSizeAsync("PopupSetting");
    auto op = ContentLoader::LoadAssetAsync("PopupSetting");
    auto* waiter = GameObject::Create("waiter")->AddComponent<LoadWaiter>();
    waiter->op = op;
    waiter->StartCoroutine(waiter->Wait());
    // Even local content does not complete inside the call, so callers can still attach a wait.
    EXPECT_FALSE(op->IsDone());

    Engine::Step(0.016f);
    ASSERT_TRUE(op->IsDone());
    EXPECT_EQ(op->Status(), AsyncOperationStatus::Succeeded);
    // The result is the registered template itself, not a copy. Asked for as a component type, the
    // same result gives the component on that template.
    EXPECT_EQ(op->ResultAs<GameObject>(), popup);
    EXPECT_EQ(op->ResultAs<PopupMarker>(), popup->GetComponent<PopupMarker>());
    EXPECT_EQ(size->SizeResult(), 0);
    EXPECT_TRUE(waiter->resumed);
    EXPECT_EQ(waiter->frameResumed, Time::frameCount());  // same frame: completions come before routines
}

TEST_F(SceneStandIns, RemoteContentDownloadsOverFramesThenIsLocal) {
    GameObject* popup = GameObject::CreateTemplate("PopupShop");
    // 800 bytes over 8 polls, so each poll adds 100 bytes.
    ContentLoader::Register("PopupShop", popup, 800, 8);

    auto size = ContentLoader::GetDownloadSizeAsync("PopupShop");
    auto op = ContentLoader::LoadAssetAsync("PopupShop");
    std::vector<int> percents;
    for (int frame = 1; frame <= 8; ++frame) {
        ContentLoader::PollForTests();
        // The eighth poll finishes the operation, so this block runs for frames 1 to 7 and
        // collects seven percentages.
        if (!op->IsDone()) {
            const DownloadStatus st = op->GetDownloadStatus();
            EXPECT_EQ(st.TotalBytes, 800);
            EXPECT_EQ(st.DownloadedBytes, 100 * frame);
            percents.push_back(static_cast<int>(st.Percent() * 100.0f));
        }
    }
    EXPECT_EQ(size->SizeResult(), 800);
    ASSERT_TRUE(op->IsDone());
    EXPECT_EQ(op->Result(), popup);
    ASSERT_EQ(percents.size(), 7u);
    // Index 2 is frame 3, with 300 of 800 bytes loaded.
    EXPECT_EQ(percents[2], 37);  // 37.5 % cut, not rounded

    // The finished load made the key local, so a new size query reports nothing left to download.
    auto again = ContentLoader::GetDownloadSizeAsync("PopupShop");
    ContentLoader::PollForTests();
    EXPECT_EQ(again->SizeResult(), 0);
}

TEST_F(SceneStandIns, MissingKeyAndFailedDownloadFail) {
    // 1000 bytes over 2 polls: the first brings 500 bytes, the second ends in the given error.
    ContentLoader::RegisterFailingDownload("Broken", "Remote content unreachable", 1000, 2);
    auto missing = ContentLoader::LoadAssetAsync("Nope");
    auto missingSize = ContentLoader::GetDownloadSizeAsync("Nope");
    auto broken = ContentLoader::DownloadDependenciesAsync("Broken", false);
    ContentLoader::PollForTests();
    EXPECT_EQ(missing->Status(), AsyncOperationStatus::Failed);
    EXPECT_NE(missing->Error().find("'Nope'"), std::string::npos);
    EXPECT_EQ(missing->Result(), nullptr);
    EXPECT_EQ(missingSize->Status(), AsyncOperationStatus::Failed);
    // None is the status of an operation that is still under way.
    EXPECT_EQ(broken->Status(), AsyncOperationStatus::None);
    EXPECT_EQ(broken->GetDownloadStatus().DownloadedBytes, 500);
    ContentLoader::PollForTests();
    EXPECT_EQ(broken->Status(), AsyncOperationStatus::Failed);
    EXPECT_EQ(broken->Error(), "Remote content unreachable");
    // Failed operations leave the running list just as finished ones do.
    EXPECT_EQ(ContentLoader::RunningCount(), 0u);

    // A template destroyed after registration fails the load instead of handing out a dead object.
    GameObject* gone = GameObject::CreateTemplate("Gone");
    ContentLoader::Register("Gone", gone);
    Object::DestroyImmediate(gone);
    auto load = ContentLoader::LoadAssetAsync("Gone");
    ContentLoader::PollForTests();
    EXPECT_EQ(load->Status(), AsyncOperationStatus::Failed);
}

namespace {
class Agent : public ScriptBehaviour {
public:
    int actions = 0;
};
// Ends within its start when time is 0; with another value it stays running until Stop or
// EndAction is called from outside. The value is not counted down here.
class TimedTask : public ActionTask<Agent> {
public:
    float time = 0;
    int stops = 0;
    std::string info() const override { return "Do it"; }

protected:
    void OnExecute() override {
        ++agent()->actions;
        // Ending inside OnExecute means Execute already returns the final status.
        if (time == 0) EndAction(true);
    }
    void OnStop() override { ++stops; }
};
}  // namespace

TEST_F(SceneStandIns, ActionTaskRunsEndsAndStops) {
    auto* agent = GameObject::Create("enemy")->AddComponent<Agent>();
    auto task = std::make_shared<TimedTask>();
    std::vector<bool> ended;
    task->SetOnEnded([&](bool ok) { ended.push_back(ok); });

    EXPECT_EQ(task->Execute(agent), TaskStatus::Success);  // ended within the start
    EXPECT_EQ(ended, std::vector<bool>{true});

    // A value other than 0 skips the EndAction call in OnExecute, so the task stays Running.
    task->time = -1;
    EXPECT_EQ(task->Execute(agent), TaskStatus::Running);
    EXPECT_EQ(task->Execute(agent), TaskStatus::Running);  // not started twice
    // One start from the finished run and one from this run; the repeated Execute added none.
    EXPECT_EQ(agent->actions, 2);
    task->Stop();
    EXPECT_EQ(task->status(), TaskStatus::Resting);
    // Two runs are over but OnStop counted one: the run that finished through EndAction did not
    // add to it. The ended handler, in turn, is not told about Stop.
    EXPECT_EQ(task->stops, 1);
    task->EndAction(false);  // not running: ignored
    EXPECT_EQ(ended.size(), 1u);

    task->Execute(agent);
    task->EndAction(false);
    EXPECT_EQ(task->status(), TaskStatus::Failure);
    // The task outlives its agent here, and the agent then reads as null instead of a stale
    // pointer.
    Object::DestroyImmediate(agent->gameObject());
    EXPECT_EQ(task->agent(), nullptr);
}

TEST_F(SceneStandIns, HitDetectorCachesAndReportsHits) {
    GameObject* drill = GameObject::Create("drill");
    auto* detector = drill->AddComponent<NearbyHitDetector>();
    // Without a hit so far the text is empty, not a "None" entry.
    EXPECT_EQ(detector->CachedHitText(), "");
    GameObject* rock = GameObject::Create("Rock");
    std::string heard;
    detector->AddHitListener([&](const PaintHit& hit) { heard = hit.gameObject->name(); });
    detector->ReportHit({rock, Vector3(1, 2, 3), 0.5f});
    EXPECT_EQ(heard, "Rock");
    EXPECT_EQ(detector->CachedHitText(), "Rock at " + Vector3(1, 2, 3).ToString());
    Object::DestroyImmediate(rock);
    // The cached hit outlives the object it names: the name becomes None while the rest of the
    // text remains. A result of 0 from rfind with start 0 means the text begins with that prefix.
    EXPECT_EQ(detector->CachedHitText().rfind("None at ", 0), 0u);

    // The rig type is a plain field holder that copies with its object.
    GameObject* rigTemplate = GameObject::CreateTemplate("Rig");
    rigTemplate->AddComponent<FreeLookCamera>()->turnSpeed = 3.0f;
    GameObject* rig = Instantiate(rigTemplate);
    EXPECT_FLOAT_EQ(rig->GetComponent<FreeLookCamera>()->turnSpeed, 3.0f);
}

TEST_F(SceneStandIns, ChildEnumeratorSnapshotsChildrenInOrder) {
    GameObject* root = GameObject::Create("root");
    GameObject* a = GameObject::Create("a", root->transform());
    GameObject::Create("b", root->transform());
    GameObject::Create("c", root->transform());
    auto children = ChildEnumerator::Children(root->transform());
    ASSERT_EQ(children.size(), 3u);
    EXPECT_EQ(children[1]->name(), "b");
    Object::DestroyImmediate(a);  // walking on after a child is gone stays safe
    // The destroyed child's entry turns null but keeps its slot, so "c" is still at index 2.
    EXPECT_FALSE(children[0]);
    EXPECT_EQ(children[2]->name(), "c");
    // A null parent gives an empty list, so callers can loop without a check.
    EXPECT_TRUE(ChildEnumerator::Children(nullptr).empty());
}

TEST_F(SceneStandIns, EngineResetClearsServiceState) {
    ContentLoader::Register("Key", GameObject::CreateTemplate("T"), 10, 5);
    // The load needs 5 polls and gets none before the reset, so it is still running when its state
    // is cleared.
    auto op = ContentLoader::LoadAssetAsync("Key");
    PublisherSdk::Initialize();
    Application::SetVersion("9.9");
    NativeBridge::RegisterClass(std::make_shared<NativeClass>("a/B"));
    Engine::Reset();
    EXPECT_EQ(ContentLoader::RunningCount(), 0u);
    EXPECT_FALSE(PublisherSdk::IsInitialized());
    EXPECT_EQ(Application::Version(), "1.0");
    EXPECT_EQ(NativeBridge::FindClass("a/B"), nullptr);
    // The test still owns the operation, so it can see that a later poll leaves it unfinished.
    ContentLoader::PollForTests();
    EXPECT_FALSE(op->IsDone());  // dropped, not completed into a reset world
}
