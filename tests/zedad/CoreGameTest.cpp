#include <atomic>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "ZedadTestUtil.h"
#include "engine/base/Log.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "zedad/Core/CoreGame.h"
#include "zedad/Core/ManagerEvent.h"
#include "zedad/Core/ManagerGame.h"
#include "zedad/Core/ManagerSpine.h"
#include "zedad/Core/ManagerTimer.h"

using namespace Zedad;

namespace {
class PumpTest : public ZedadTest {
protected:
    CoreGame* MakeCore(bool devFlag = false) {
        engine::BuildScope scope;  // fields are set before awake, as an editor would
        auto* core = engine::GameObject::Create("Core")->AddComponent<CoreGame>();
        core->dev = devFlag;
        return core;
    }
};
}  // namespace

TEST_F(PumpTest, FirstInstanceSurvivesLoadsAndDuplicatesDestroyThemselves) {
    engine::SceneManager::Register("One", [](engine::Scene&) {
        auto* c = engine::GameObject::Create("Core1")->AddComponent<CoreGame>();
        c->dev = false;
    });
    engine::SceneManager::Register("Two", [](engine::Scene&) {
        auto* c = engine::GameObject::Create("Core2")->AddComponent<CoreGame>();
        c->dev = true;
    });
    EXPECT_TRUE(CoreGame::DEV);
    engine::SceneManager::LoadSceneNow("One");
    CoreGame* first = CoreGame::Instance();
    ASSERT_NE(first, nullptr);
    EXPECT_FALSE(CoreGame::DEV);
    EXPECT_EQ(engine::Time::targetFrameRate(), 60);
    EXPECT_TRUE(ManagerGame::IsInitialized);

    int pumps = 0;
    CoreGame::RunOnMainThread([&] { ++pumps; });
    engine::SceneManager::LoadScene("Two");
    Steps(1);
    EXPECT_EQ(pumps, 1);  // the duplicate did not pump a second time
    EXPECT_EQ(CoreGame::Instance(), first);
    EXPECT_FALSE(CoreGame::DEV);
    EXPECT_EQ(engine::FindObjectsOfType<CoreGame>().size(), 1u);
    EXPECT_EQ(engine::GameObject::Find("Core2"), nullptr);
}

TEST_F(PumpTest, QueuedActionsRunInOrderIncludingOnesQueuedDuringTheWalk) {
    MakeCore();
    std::vector<int> ran;
    CoreGame::RunOnMainThread([&] {
        ran.push_back(1);
        CoreGame::RunOnMainThread([&] { ran.push_back(3); });
    });
    CoreGame::RunOnMainThread(nullptr);
    CoreGame::RunOnMainThread([&] { ran.push_back(2); });
    Steps(1);
    EXPECT_EQ(ran, (std::vector<int>{1, 2, 3}));
    Steps(1);
    EXPECT_EQ(ran.size(), 3u);
    EXPECT_TRUE(ManagerGame::ListAction().empty());
}

TEST_F(PumpTest, ActionsFromWorkerThreadsRunOnTheMainThread) {
    MakeCore();
    std::atomic<int> ran{0};
    std::vector<std::thread> workers;
    for (int t = 0; t < 4; ++t)
        workers.emplace_back([&] {
            for (int i = 0; i < 50; ++i) CoreGame::RunOnMainThread([&] { ++ran; });
        });
    for (auto& w : workers) w.join();
    Steps(1);
    EXPECT_EQ(ran.load(), 200);
}

TEST_F(PumpTest, ThrowingActionIsNotRunAgainNorAreTheOnesBeforeIt) {
    MakeCore();
    engine::LogCapture log;
    std::vector<std::string> ran;
    CoreGame::RunOnMainThread([&] { ran.push_back("a"); });
    CoreGame::RunOnMainThread([&] {
        ran.push_back("boom");
        throw std::runtime_error("action failed");
    });
    CoreGame::RunOnMainThread([&] { ran.push_back("c"); });
    Steps(1);
    EXPECT_TRUE(log.Contains("action failed"));
    EXPECT_EQ(ran, (std::vector<std::string>{"a", "boom"}));
    Steps(1);
    EXPECT_EQ(ran, (std::vector<std::string>{"a", "boom", "c"}));
}

TEST_F(PumpTest, TimersTickOncePerFrameAndStopAfterClear) {
    MakeCore();
    auto set = std::make_shared<ManagerTimer>(false);
    int done = 0;
    set->Set("k", 0.0f, [&] { ++done; });
    ManagerGame::AddTimer(set);  // a second registration is ignored
    EXPECT_EQ(ManagerGame::ListTimer().size(), 1u);
    Steps(1);
    EXPECT_EQ(done, 1);

    int events = 0;
    ManagerEvent::RegEvent(EventCMD::EVENT_POPUP_WIN, EventCallback([&](std::any) { ++events; }));
    ManagerGame::TIME_SCALE = 3.0f;
    ManagerGame::Clear();
    EXPECT_EQ(ManagerGame::TIME_SCALE, 1.0f);
    ManagerEvent::RaiseEvent(EventCMD::EVENT_POPUP_WIN);
    EXPECT_EQ(events, 0);
    set->Set("k", 0.0f, [&] { ++done; });  // Set registers the set again
    Steps(1);
    EXPECT_EQ(done, 2);
}

TEST_F(PumpTest, DroppedTimerSetIsPrunedAndNeverTicked) {
    MakeCore();
    int done = 0;
    {
        auto set = std::make_shared<ManagerTimer>(false);
        set->Set("k", 0.0f, [&] { ++done; });
    }
    EXPECT_TRUE(ManagerGame::ListTimer().empty());
    Steps(2);
    EXPECT_EQ(done, 0);

    // A set dropped by a callback of another set during the pump's walk.
    auto a = std::make_shared<ManagerTimer>(false);
    auto b = std::make_shared<ManagerTimer>(false);
    auto c = std::make_shared<ManagerTimer>(false);
    int cDone = 0;
    a->Set("x", 0.0f, [&] { b.reset(); });
    b->Set("x", 0.0f, [] {});
    c->Set("x", 0.0f, [&] { ++cDone; });
    Steps(1);
    EXPECT_EQ(cDone, 1);
}

TEST_F(PumpTest, NoCoreGameMeansNothingIsPumped) {
    int ran = 0;
    CoreGame::RunOnMainThread([&] { ++ran; });
    auto set = std::make_shared<ManagerTimer>(false);
    set->Set("k", 0.0f, [&] { ++ran; });
    Steps(3);
    EXPECT_EQ(ran, 0);
}

TEST_F(PumpTest, SpineTimeScaleFollowsStandAlone) {
    MakeCore();
    auto* go = engine::GameObject::Create("spine");
    auto* plain = go->AddComponent<ManagerSpine>();
    auto* alone = go->AddComponent<ManagerSpine>();
    alone->StandAlone = true;
    ManagerGame::TIME_SCALE = 0.5f;
    Steps(1);  // registered in their start; scale written by the next pass
    Steps(1);
    EXPECT_FLOAT_EQ(plain->TimeScale(), 0.5f);
    EXPECT_FLOAT_EQ(alone->TimeScale(), 1.0f);
    alone->SetTimeScale(3.0f);
    EXPECT_FLOAT_EQ(alone->TimeScale(), 1.0f);
    alone->SetDoneEvent([] {}, 5);
    alone->SetDoneEvent([] {}, 2);
    EXPECT_FALSE(alone->doneCallback[4]);
    EXPECT_TRUE(alone->doneCallback[2]);
    EXPECT_FALSE(alone->CheckAnim("run"));
    ManagerGame::AddSpine(plain);
    EXPECT_EQ(ManagerGame::ListSpine().size(), 2u);
    engine::Object::DestroyImmediate(go);
    EXPECT_TRUE(ManagerGame::ListSpine().empty());
}
