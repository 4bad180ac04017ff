/*
 * Drives the loading screen's fades and the scene change built on them, frame by frame at 0.1 s a
 * step. A show fades the layer in, turns the picture on and fades out again before it runs the
 * caller's action; a hide starts with the picture on and ends transparent. A scene change chains
 * the two: fade, loader scene, short wait, target scene. The tests share one static loading screen
 * instance, which MakeScreen creates and the test without a screen leaves out.
 */
#include <string>
#include <vector>

#include "ZedadTestUtil.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/ui/CanvasGroup.h"
#include "zedad/Core/CoreGame.h"
#include "zedad/Core/ManagerEvent.h"
#include "zedad/Core/ManagerLoading.h"
#include "zedad/Core/ManagerScene.h"

using namespace Zedad;

namespace {
class SceneLoadingTest : public ZedadTest {
protected:
    // These three stay null until MakeScreen runs, so a test calls it before it looks at them.
    engine::CanvasGroup* group = nullptr;
    engine::GameObject* picture = nullptr;
    engine::GameObject* connect = nullptr;

    // A persistent object holding the pump and the loading screen, as a first scene would.
    ManagerLoading* MakeScreen(const char* name = "Services") {
        // The fields are assigned after AddComponent, yet creation resets the layer through them.
        // That works because start-up waits until the scope closes, so the assignments have to
        // stay inside it.
        engine::BuildScope scope;
        auto* go = engine::GameObject::Create(name);
        go->AddComponent<CoreGame>();
        group = go->AddComponent<engine::CanvasGroup>();
        picture = engine::GameObject::Create("Picture", go->transform());
        connect = engine::GameObject::Create("Connect", go->transform());
        auto* loading = go->AddComponent<ManagerLoading>();
        loading->canvasLoadScene = group;
        loading->imgLoadScene = picture;
        loading->LoadConnect = connect;
        return loading;
    }
};
}  // namespace

TEST_F(SceneLoadingTest, CreationResetsTheLayerAndDuplicatesSwitchOff) {
    ManagerLoading* first = MakeScreen();
    EXPECT_EQ(ManagerLoading::Instance(), first);
    EXPECT_EQ(group->alpha(), 0.0f);
    EXPECT_FALSE(group->blocksRaycasts());
    EXPECT_FALSE(picture->activeSelf());
    EXPECT_FALSE(connect->activeSelf());
    EXPECT_FALSE(ManagerLoading::IsShow());

    // Created without a scope or any fields: a duplicate switches itself off at once and leaves
    // the first instance in place.
    auto* second = engine::GameObject::Create("Second")->AddComponent<ManagerLoading>();
    EXPECT_FALSE(second->gameObject()->activeSelf());
    EXPECT_EQ(ManagerLoading::Instance(), first);
}

TEST_F(SceneLoadingTest, ShowFadesInThenOutWithThePictureBetweenAndRunsTheAction) {
    MakeScreen();
    int done = 0;
    ManagerLoading::ShowLoadScene([&] { ++done; }, 1.0f);
    EXPECT_TRUE(ManagerLoading::IsShow());
    std::vector<float> alphas;
    bool sawOpaqueWithoutPicture = false;
    // Ten frames cover the 1 s fade-in. The value climbs 0.14 a frame towards 1.4, so it passes 1
    // before the phase is over, and the layer is already opaque when the picture appears.
    for (int i = 0; i < 10; ++i) {
        Steps(1);
        alphas.push_back(group->alpha());
        if (group->alpha() == 1.0f && !picture->activeSelf()) sawOpaqueWithoutPicture = true;
    }
    for (size_t i = 1; i < alphas.size(); ++i) EXPECT_GE(alphas[i], alphas[i - 1]);
    EXPECT_NEAR(alphas[4], 4 * 0.14f, 1e-3f);  // the update runs before the countdown
    EXPECT_TRUE(sawOpaqueWithoutPicture);      // 1.4 at the top is drawn as fully opaque
    EXPECT_FALSE(picture->activeSelf());
    Steps(1);  // the end of phase 1
    EXPECT_TRUE(picture->activeSelf());
    Steps(1);
    EXPECT_TRUE(ManagerLoading::IsShowDone());  // phase 2 starts at 1.4
    // Eight frames down from 1.4 leave 1.4 - 8 * 0.14 = 0.28, just under the limit, and the action
    // has still not run.
    Steps(8);
    EXPECT_LT(group->alpha(), 0.3f);
    EXPECT_EQ(done, 0);
    Steps(3);
    EXPECT_EQ(done, 1);
    EXPECT_TRUE(ManagerLoading::IsShow());  // input blocking stays on after a show
}

TEST_F(SceneLoadingTest, HideEndsTransparentAndLetsInputThrough) {
    MakeScreen();
    ManagerLoading::HideLoadScene(0.5f);
    EXPECT_TRUE(picture->activeSelf());
    EXPECT_TRUE(ManagerLoading::IsShow());
    // Each phase lasts 0.5 s, or five frames; seven leave room for the frames in which the phases
    // change over.
    Steps(7);
    EXPECT_FALSE(picture->activeSelf());
    Steps(7);
    EXPECT_EQ(group->alpha(), 0.0f);
    EXPECT_FALSE(ManagerLoading::IsShow());
}

// With no screen there is nothing to wait for, so the action runs inside the call and the caller's
// flow still goes on. A null action is accepted too.
TEST_F(SceneLoadingTest, WithoutAScreenShowRunsTheActionAtOnceAndHideDoesNothing) {
    int done = 0;
    ManagerLoading::ShowLoadScene([&] { ++done; }, 1.0f);
    ManagerLoading::ShowLoadScene(nullptr, 1.0f);
    ManagerLoading::HideLoadScene(1.0f);
    EXPECT_EQ(done, 1);
    EXPECT_FALSE(ManagerLoading::IsShowDone());
}

TEST_F(SceneLoadingTest, LoadSceneGoesThroughTheLoaderSceneAndDropsListeners) {
    int gameBuilt = 0;
    engine::SceneManager::Register("Boot", [](engine::Scene&) {});
    // ManagerScene::SceneLoadScene is the name of the scene, while the component of the same name
    // lives in it and moves on to the scene stored in nextScene.
    engine::SceneManager::Register(ManagerScene::SceneLoadScene, [](engine::Scene&) {
        engine::GameObject::Create("Loader")->AddComponent<SceneLoadScene>();
    });
    engine::SceneManager::Register("SceneGameTown", [&](engine::Scene&) { ++gameBuilt; });
    engine::SceneManager::LoadSceneNow("Boot");
    MakeScreen();
    int heard = 0;
    ManagerEvent::RegEvent(EventCMD::EVENT_POPUP_WIN, EventCallback([&](std::any) { ++heard; }));

    ManagerScene::LoadScene(ManagerScene::SceneGameTown);
    EXPECT_EQ(ManagerScene::nextScene, "SceneGameTown");
    // Raised straight after LoadScene, with no frame between, to show that listeners are dropped
    // at the request and not when the scene changes.
    ManagerEvent::RaiseEvent(EventCMD::EVENT_POPUP_WIN);
    EXPECT_EQ(heard, 0);

    Steps(20);  // about 2 s of fading: still in the first scene
    EXPECT_EQ(engine::SceneManager::GetActiveScene()->name(), "Boot");
    int frames = 0;
    while (engine::SceneManager::GetActiveScene()->name() != ManagerScene::SceneLoadScene && frames < 10) {
        Steps(1);
        ++frames;
    }
    ASSERT_EQ(engine::SceneManager::GetActiveScene()->name(), ManagerScene::SceneLoadScene);
    EXPECT_TRUE(picture->activeSelf());  // the hide sequence has started with the picture on
    Steps(2);
    EXPECT_EQ(gameBuilt, 0);  // waits 0.3 s first
    // The wait of 0.3 s is three frames, so the two frames above fall short of it. The loop stops
    // as soon as the target is built and gives up after ten.
    for (int i = 0; i < 10 && gameBuilt == 0; ++i) Steps(1);
    EXPECT_EQ(gameBuilt, 1);
    Steps(10);
    EXPECT_EQ(engine::SceneManager::GetActiveScene()->name(), "SceneGameTown");
    EXPECT_EQ(group->alpha(), 0.0f);
    EXPECT_FALSE(ManagerLoading::IsShow());
}

TEST_F(SceneLoadingTest, SplashPressRestartsTheFadeFromZero) {
    MakeScreen();
    {
        engine::BuildScope scope;
        engine::GameObject::Create("Splash")->AddComponent<SceneSplash>();
    }
    engine::Input::Inject(engine::InputEvent::PointerDown({10, 10}));
    Steps(6);
    const float before = group->alpha();
    EXPECT_GT(before, 0.5f);
    // The release and the frame after it make the next PointerDown a new press instead of a
    // continued one.
    engine::Input::Inject(engine::InputEvent::PointerUp({10, 10}));
    Steps(1);
    engine::Input::Inject(engine::InputEvent::PointerDown({10, 10}));
    Steps(2);  // the press restarts the timer after this frame's pump; the next pump starts from 0
    EXPECT_EQ(group->alpha(), 0.0f);
}
