// Start-up and level changes: settings, the curtain, the splash, level scene names and the SDK call.
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/services/PublisherSdk.h"
#include "engine/storage/SaveGame.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/DataSaveinGame.h"
#include "game/InitSDK.h"
#include "game/LevelFlow.h"
#include "game/SaveSetting.h"
#include "game/Splash.h"
#include "game/UI/LoadingGame.h"
#include "tests/game/HudTestUtil.h"

using Vedeva::LoadingGame;
using Vedeva::SaveSetting;

namespace {

// Fixture for tests that run without a HUD. It does not register levels or a curtain by itself; a
// test that loads a level must call RegisterLevels and, if it wants the curtain, RegisterCurtain.
class HudStartup : public hudtest::HudTest {
protected:
    void SetUp() override {
        HudTest::SetUp();
        // The SDK's state and call count are static, so without this reset a call made by one test
        // would show up in the next.
        engine::PublisherSdk::ResetForTests();
    }
    // Registers level scenes that record which were built.
    void RegisterLevels() {
        for (int i = 1; i <= Vedeva::kLevelCount; ++i) {
            std::string name = "TunnelScene_Level_" + std::to_string(i);
            // The builder writes to the fixture through `this`, so these scenes may be loaded only
            // while the fixture lives.
            engine::SceneManager::Register(name, [this, name](engine::Scene&) {
                built.push_back(name);
                engine::GameObject::Create("LevelRoot");
            });
        }
    }
    std::vector<std::string> built;
};

// Before Init each getter reads the store, so a saved change shows at once. Init copies the stored
// values, and from then on the getters ignore writes that go straight to the store.
TEST_F(HudStartup, SettingsDefaultOnAndReadTheStoreUntilInit) {
    EXPECT_TRUE(SaveSetting::ISMUSIC());
    EXPECT_TRUE(SaveSetting::ISSOUND());
    EXPECT_TRUE(SaveSetting::ISHAPTICS());
    engine::SaveGame::SaveBool("settingMusic", false);
    engine::SaveGame::SaveBool("settingSound", false);
    EXPECT_FALSE(SaveSetting::ISMUSIC());
    EXPECT_FALSE(SaveSetting::ISSOUND());
    engine::SaveGame::SaveBool("settingMusic", true);
    EXPECT_TRUE(SaveSetting::ISMUSIC());  // every read goes to the store

    SaveSetting::Init();
    // Changes the store without going through the setter. Music stays true from the cache, and
    // sound stays false because Init picked up the false saved earlier.
    engine::SaveGame::SaveBool("settingMusic", false);
    EXPECT_TRUE(SaveSetting::ISMUSIC());  // cached from now on
    EXPECT_FALSE(SaveSetting::ISSOUND());
}

// A setter compares the new value with the cached one, which starts as true, and writes only if
// they differ. Setting true therefore leaves no key behind.
TEST_F(HudStartup, SettingSettersSaveOnlyAChange) {
    SaveSetting::SetISHAPTICS(true);  // the cached value: nothing written
    EXPECT_FALSE(engine::SaveGame::Exists("settingHapstics"));
    SaveSetting::SetISHAPTICS(false);
    // The fallback is the opposite of the expected value, so a key that was never written would
    // fail the check. The sound and music checks work the same way.
    EXPECT_FALSE(engine::SaveGame::LoadBool("settingHapstics", true));
    SaveSetting::SetISSOUND(false);
    EXPECT_FALSE(engine::SaveGame::LoadBool("settingSound", true));
    // Without an audio manager the music setter only stores.
    SaveSetting::SetISMUSIC(false);
    EXPECT_FALSE(engine::SaveGame::LoadBool("settingMusic", true));
}

TEST_F(HudStartup, CurtainIsMadeOnFirstUseAndKeptAcrossLoads) {
    hudtest::RegisterCurtain(0.5f, 0.3f);
    RegisterLevels();
    // Close before any use makes the curtain first.
    LoadingGame::Close();
    // Kept to compare after the scene change: the same pointer and a count of one show that the
    // load neither destroyed the curtain nor made another.
    LoadingGame* curtain = LoadingGame::instance();
    ASSERT_NE(curtain, nullptr);
    EXPECT_FLOAT_EQ(curtain->openDuration(), 0.5f);
    EXPECT_FLOAT_EQ(curtain->closeDuration(), 0.3f);
    Steps(1);
    EXPECT_EQ(hudtest::CurtainState(), "Closed");

    engine::SceneManager::LoadScene("TunnelScene_Level_2");
    Steps(2);
    EXPECT_EQ(LoadingGame::instance(), curtain);
    EXPECT_EQ(engine::FindObjectsOfType<LoadingGame>().size(), 1u);
}

// The pending action is a single slot, while each Open starts its own wait. The first Open is at 0
// s and the second at 0.22 s; the first wait ends at 0.5 s and takes the newer action, and the
// second ends at about 0.72 s with the slot empty.
TEST_F(HudStartup, OpenRunsItsActionOnceAfterTheOpenClipAndASecondOpenReplacesIt) {
    hudtest::RegisterCurtain(0.5f, 0.3f);
    std::vector<int> ran;
    LoadingGame::Open([&] { ran.push_back(1); });
    EXPECT_TRUE(LoadingGame::IsOpen);
    Steps(1);
    EXPECT_EQ(hudtest::CurtainState(), "Opened");
    StepSeconds(0.2f);
    LoadingGame::Open([&] { ran.push_back(2); });
    StepSeconds(0.24f);  // 0.46 s since the first open
    EXPECT_TRUE(ran.empty());
    Steps(2);  // the first wait ends at 0.5 s and runs the newer action
    EXPECT_EQ(ran, (std::vector<int>{2}));
    // Runs to about 0.9 s, past the end of the second wait, to show that the action is not run
    // twice and the replaced one never comes back.
    StepSeconds(0.4f);
    EXPECT_EQ(ran, (std::vector<int>{2}));  // the second routine finds nothing to run
    LoadingGame::Close();
    EXPECT_FALSE(LoadingGame::IsOpen);
}

// With no curtain to wait for, Open logs an error and runs the action before it returns, so no
// frame is stepped here. A missing resource must not keep a level from loading.
TEST_F(HudStartup, WithoutTheCurtainResourceTheActionStillRuns) {
    engine::LogCapture log;
    int ran = 0;
    LoadingGame::Open([&] { ++ran; });
    EXPECT_EQ(ran, 1);
    EXPECT_TRUE(log.Contains(engine::LogType::Error, "\"LoadingGame\""));
    // Close has to cope with having no curtain and still clear IsOpen.
    LoadingGame::Close();
    EXPECT_FALSE(LoadingGame::IsOpen);
}

TEST_F(HudStartup, LevelNamesAndTheWrapAfterSix) {
    struct Case {
        int level, next;
    } cases[] = {{1, 2}, {5, 6}, {6, 1}};
    for (const Case& c : cases) {
        EXPECT_EQ(Vedeva::LevelSceneName(c.level), "TunnelScene_Level_" + std::to_string(c.level));
        EXPECT_EQ(Vedeva::NextLevel(c.level), c.next) << c.level;
    }
    // Capture starts after the valid cases, so the count of two belongs to levels 7 and 0, one
    // error each.
    engine::LogCapture log;
    EXPECT_EQ(Vedeva::LevelSceneName(7), "TunnelScene_Level_1");
    EXPECT_EQ(Vedeva::LevelSceneName(0), "TunnelScene_Level_1");
    EXPECT_EQ(log.Count(engine::LogType::Error), 2u);
}

// The stored 9 lies outside 1 to 6. OpenSavedLevel loads level 1 and also corrects the cached and
// stored numbers, so the bad value does not return at the next start.
TEST_F(HudStartup, ADamagedSavedLevelLoadsLevelOneInsteadOfAMissingScene) {
    hudtest::RegisterCurtain(0.1f, 0.1f);
    RegisterLevels();
    engine::SaveGame::SaveInt("LevelCurrent", 9);
    engine::LogCapture log;
    Vedeva::OpenSavedLevel();
    // Covers both 0.1 s clips with a few frames to spare.
    StepSeconds(0.3f);
    EXPECT_EQ(built, (std::vector<std::string>{"TunnelScene_Level_1"}));
    EXPECT_EQ(DataSaveinGame::LevelCurrent(), 1);
    EXPECT_EQ(engine::SaveGame::LoadInt("LevelCurrent", 0), 1);
    EXPECT_TRUE(log.Contains(engine::LogType::Error, "Saved level 9"));
    EXPECT_FALSE(LoadingGame::IsOpen);
}

TEST_F(HudStartup, SplashFillsItsBarThenOpensTheSavedLevelBehindTheCurtain) {
    hudtest::RegisterCurtain(0.5f, 0.3f);
    RegisterLevels();
    engine::SaveGame::SaveInt("LevelCurrent", 3);
    // The scene builder fills these three through reference captures. They point into the Splash
    // scene, so they must not be used once the level has replaced it.
    Splash* splash = nullptr;
    engine::Image* fill = nullptr;
    engine::RectTransform* icon = nullptr;
    engine::SceneManager::Register("Splash", [&](engine::Scene&) {
        engine::BuildScope scope;
        auto* go = engine::GameObject::Create("Splash");
        splash = go->AddComponent<Splash>();
        fill = engine::GameObject::Create("Fill", go->transform())->AddComponent<engine::Image>();
        auto* iconGo = engine::GameObject::Create("Icon", go->transform());
        icon = iconGo->AddComponent<engine::RectTransform>();
        // Non-zero y and z show what the splash does with each axis: x follows the progress, y
        // keeps its 7 and z is set to 0.
        icon->SetLocalPosition({0, 7, 3});
        splash->fillImage = fill;
        splash->icon = icon;
        splash->barWidth = 400;
    });
    engine::SceneManager::LoadSceneNow("Splash");
    Steps(51);  // the first frame runs Start (dt 0 for progress is not assumed); 1 s of updates
    // The bar fills in 2 s, so one 0.02 s frame adds 0.01. The tolerance allows for one frame
    // either way.
    EXPECT_NEAR(splash->currentProgress, 0.5f, 0.011f);
    // Fill and icon are compared with the real progress and not with 0.5, so they must match it
    // exactly whatever frame the count lands on. At 0.5 the icon would stand at x 200.
    EXPECT_FLOAT_EQ(fill->fillAmount(), splash->currentProgress);
    EXPECT_FLOAT_EQ(icon->localPosition().x, 400 * splash->currentProgress);
    EXPECT_FLOAT_EQ(icon->localPosition().y, 7);
    EXPECT_FLOAT_EQ(icon->localPosition().z, 0);
    EXPECT_TRUE(built.empty());

    StepSeconds(1.0f);  // 2 s: the bar is full and the curtain starts to open
    // About 2.02 s have been stepped, so the progress must stop at 1 and not run past it.
    EXPECT_FLOAT_EQ(splash->currentProgress, 1.0f);
    EXPECT_FLOAT_EQ(icon->localPosition().x, 400);
    EXPECT_TRUE(LoadingGame::IsOpen);
    EXPECT_TRUE(built.empty());
    // Lets the 0.5 s open clip finish. Only then is level 3 built, and the curtain closes over it.
    StepSeconds(0.54f);
    EXPECT_EQ(built, (std::vector<std::string>{"TunnelScene_Level_3"}));
    EXPECT_FALSE(LoadingGame::IsOpen);
    EXPECT_EQ(hudtest::CurtainState(), "Closed");
}

TEST_F(HudStartup, InitSdkSetsTheSdkUpAtCreation) {
    {
        // Creation ends with the scope: the SDK is still untouched inside it and set up right
        // after it, with no frame stepped.
        engine::BuildScope scope;
        engine::GameObject::Create("Sdk")->AddComponent<Vedeva::InitSDK>();
        EXPECT_FALSE(engine::PublisherSdk::IsInitialized());
    }
    EXPECT_TRUE(engine::PublisherSdk::IsInitialized());
    // Exactly one call: the set-up must not be repeated.
    EXPECT_EQ(engine::PublisherSdk::InitializeCalls(), 1);
}

}  // namespace
