// Scene-level flow: a win stores the next level and shows the win popup after 2 s, a loss shows the
// lose popup after 1 s, and each popup's button opens the curtain, loads the level by name and closes
// the curtain over the new scene.
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/RenderSettings.h"
#include "engine/storage/SaveGame.h"
#include "engine/ui/Image.h"
#include "game/DataSaveinGame.h"
#include "game/GameController.h"
#include "game/LevelFlow.h"
#include "game/UI/LoadingGame.h"
#include "game/UI/PopupComplete.h"
#include "game/UI/PopupLose.h"
#include "game/UI/UIGameplay.h"
#include "tests/game/HudTestUtil.h"
#include "utilities/UI/JustButton.h"
#include "zedad/Core/ManagerEvent.h"

using Utilities::Components::JustButton;
using Vedeva::LoadingGame;
using Zedad::EventCMD;
using Zedad::ManagerEvent;

namespace {

// Each popup names its button field differently, so the specialisations below hand back a pointer
// to the right member and MakePopupTemplate can fill either type. This primary template has no
// body: a further popup type needs its own specialisation before it can be used here.
template <class T>
engine::Ref<JustButton> T::*ButtonField();
template <>
engine::Ref<JustButton> PopupComplete::*ButtonField<PopupComplete>() {
    return &PopupComplete::btnContinue;
}
template <>
engine::Ref<JustButton> PopupLose::*ButtonField<PopupLose>() {
    return &PopupLose::btnReplay;
}

// A popup template with its button, as content supplies it.
template <class T>
T* MakePopupTemplate(const char* name) {
    auto* tmpl = engine::GameObject::CreateTemplate(name);
    auto* popup = tmpl->AddComponent<T>();
    auto* button = engine::GameObject::Create("Button", tmpl->transform());
    auto* image = button->AddComponent<engine::Image>();
    auto* b = button->AddComponent<JustButton>();
    b->SetTargetGraphic(image);
    // The call binds tighter than ->*, and ->* tighter than =, so this picks the member for T
    // first and then assigns the button to it.
    popup->*ButtonField<T>() = b;
    tmpl->SetActive(false);
    return popup;
}

// Fixture with a full set of level scenes, each holding a controller and a HUD that shares the two
// popup templates. `built` gets one entry per scene build, in order, so a test can tell a reload
// from no load at all.
class HudLevelFlow : public hudtest::HudTest {
protected:
    void SetUp() override {
        HudTest::SetUp();
        // The curtain takes 0.5 s to open and 0.3 s to close. The step times in the tests below
        // are chosen around the 0.5 s.
        hudtest::RegisterCurtain(0.5f, 0.3f);
        PopupComplete* win = MakePopupTemplate<PopupComplete>("PopupComplete");
        PopupLose* lose = MakePopupTemplate<PopupLose>("PopupLose");
        for (int i = 1; i <= Vedeva::kLevelCount; ++i) {
            std::string name = "TunnelScene_Level_" + std::to_string(i);
            // `name` is captured by value because the loop variable is gone when the scene is
            // built later. The builder runs again on every load of its scene.
            engine::SceneManager::Register(name, [this, name, win, lose](engine::Scene&) {
                built.push_back(name);
                // Components wake when the scope ends, not at AddComponent, so the HUD already has
                // both popup templates by then.
                engine::BuildScope scope;
                engine::GameObject::Create("GameController")->AddComponent<GameController>();
                auto* hud = engine::GameObject::Create("HUD")->AddComponent<UIGameplay>();
                hud->popupComplete = win;
                hud->popupLose = lose;
            });
        }
    }
    // Saves the level before loading it, so that the store and the scene agree on the number, then
    // runs one frame so the new objects can start.
    void StartLevel(int level) {
        engine::SaveGame::SaveInt("LevelCurrent", level);
        engine::SceneManager::LoadSceneNow("TunnelScene_Level_" + std::to_string(level));
        Steps(1);
    }
    // Returns null until a popup is really shown: the registered templates are not found by this
    // search.
    static PopupComplete* WinPopup() { return engine::FindObjectOfType<PopupComplete>(); }
    static PopupLose* LosePopup() { return engine::FindObjectOfType<PopupLose>(); }

    std::vector<std::string> built;
};

TEST_F(HudLevelFlow, WinStoresTheNextLevelAndContinueLoadsItBehindTheCurtain) {
    StartLevel(5);
    UIGameplay* hud = UIGameplay::Instance.Get();
    ASSERT_NE(hud, nullptr);
    EXPECT_TRUE(engine::RenderSettings::fog());

    ManagerEvent::RaiseEvent(EventCMD::EVENT_POPUP_WIN);
    EXPECT_EQ(engine::SaveGame::LoadInt("LevelCurrent", 0), 6);  // saved at once
    // 1.9 s is just short of the 2 s delay. The next 0.16 s brings the total to 2.06 s, three 0.02
    // s frames past it.
    StepSeconds(1.9f);
    EXPECT_EQ(WinPopup(), nullptr);
    StepSeconds(0.16f);
    PopupComplete* popup = WinPopup();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(hud->TopPanel(), popup);
    EXPECT_EQ(popup->transform()->parent(), hud->transform());
    Steps(2);
    EXPECT_FALSE(engine::RenderSettings::fog());  // off while the win popup shows

    popup->btnContinue->onClick().Invoke();
    EXPECT_TRUE(LoadingGame::IsOpen);
    Steps(1);
    EXPECT_EQ(hudtest::CurtainState(), "Opened");
    // With the single frame above this makes 0.46 s, still inside the 0.5 s open clip, so the old
    // level must be the only one built.
    StepSeconds(0.44f);
    EXPECT_EQ(built, (std::vector<std::string>{"TunnelScene_Level_5"}));
    StepSeconds(0.06f);  // the open clip has played: the level loads by name, the curtain closes over it
    EXPECT_EQ(built, (std::vector<std::string>{"TunnelScene_Level_5", "TunnelScene_Level_6"}));
    // Only 0.52 s have passed since the click, so the 0.3 s close clip cannot have finished.
    // IsOpen drops when closing begins, not when it ends.
    EXPECT_FALSE(LoadingGame::IsOpen);
    EXPECT_EQ(hudtest::CurtainState(), "Closed");
    EXPECT_EQ(engine::SceneManager::GetActiveScene()->name(), "TunnelScene_Level_6");
    EXPECT_NE(UIGameplay::Instance.Get(), nullptr);
    EXPECT_EQ(WinPopup(), nullptr);  // the old level and its popup are gone
    EXPECT_TRUE(engine::RenderSettings::fog());  // the new level switches fog on again
}

// There is no level seven: winning 6 gives 1, and both the cached number and the stored one must
// say so.
TEST_F(HudLevelFlow, WinningLevelSixWrapsToOne) {
    StartLevel(6);
    ManagerEvent::RaiseEvent(EventCMD::EVENT_POPUP_WIN);
    EXPECT_EQ(DataSaveinGame::LevelCurrent(), 1);
    EXPECT_EQ(engine::SaveGame::LoadInt("LevelCurrent", 0), 1);
    StepSeconds(2.1f);
    ASSERT_NE(WinPopup(), nullptr);
    WinPopup()->btnContinue->onClick().Invoke();
    // 0.6 s outlasts the 0.5 s open clip, after which the level is loaded.
    StepSeconds(0.6f);
    EXPECT_EQ(built.back(), "TunnelScene_Level_1");
}

TEST_F(HudLevelFlow, LossShowsTheLosePopupAfterOneSecondAndReplayReloadsTheLevel) {
    StartLevel(3);
    ManagerEvent::RaiseEvent(EventCMD::EVENT_POPUP_LOSE);
    StepSeconds(0.9f);
    EXPECT_EQ(LosePopup(), nullptr);
    // 0.9 s and 0.16 s make 1.06 s, so the popup must appear in the few frames around the 1 s
    // mark.
    StepSeconds(0.16f);
    PopupLose* popup = LosePopup();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(UIGameplay::Instance->TopPanel(), popup);
    // A loss does not move the stored level, which is why replay builds Level_3 a second time
    // below.
    EXPECT_EQ(engine::SaveGame::LoadInt("LevelCurrent", 0), 3);
    Steps(2);
    EXPECT_TRUE(engine::RenderSettings::fog());  // the lose popup leaves the fog alone

    popup->btnReplay->onClick().Invoke();
    StepSeconds(0.6f);
    EXPECT_EQ(built, (std::vector<std::string>{"TunnelScene_Level_3", "TunnelScene_Level_3"}));
    EXPECT_FALSE(LoadingGame::IsOpen);
}

// Once a level has an outcome, later events may neither advance the number again nor open another
// popup. Here 2 becomes 3; a second win that counted would give 4.
TEST_F(HudLevelFlow, OnlyTheFirstOutcomeOfALevelCounts) {
    StartLevel(2);
    ManagerEvent::RaiseEvent(EventCMD::EVENT_POPUP_WIN);
    // Capture starts after the first win, so the warning looked for below can come only from the
    // two late events.
    engine::LogCapture log;
    ManagerEvent::RaiseEvent(EventCMD::EVENT_POPUP_LOSE);  // a stone lands after the end obstacle broke
    ManagerEvent::RaiseEvent(EventCMD::EVENT_POPUP_WIN);
    EXPECT_EQ(DataSaveinGame::LevelCurrent(), 3);  // advanced once
    // Longer than both the 1 s lose delay and the 2 s win delay, so a popup wrongly queued by a
    // late event would be showing by now.
    StepSeconds(2.5f);
    EXPECT_NE(WinPopup(), nullptr);
    EXPECT_EQ(LosePopup(), nullptr);
    // One panel on the stack shows that the repeated win did not open a second popup.
    EXPECT_EQ(UIGameplay::Instance->StackCount(), 1);
    EXPECT_TRUE(log.Contains(engine::LogType::Warning, "already decided"));
}

}  // namespace
