// Hit points, the coin count and the saved progress.
#include "DrillTestUtil.h"

#include <limits>
#include <string>

#include "engine/base/Log.h"
#include "engine/storage/SaveGame.h"
#include "game/DataSaveinGame.h"
#include "game/GameController.h"
#include "game/Player/StatDigger.h"

using drilltest::BusRecorder;
using drilltest::DrillRig;
using drilltest::DrillTest;
using Zedad::EventCMD;
using Zedad::ManagerEvent;

namespace {

// Checks the hit points, the coin count and the saved values behind them, mostly by comparing the
// events raised with the lists expected. StatDigger answers hit events, and GameController
// restores the coins at level start and passes changes on to the store. Values are read and set
// through static methods, with no object needed, and several tests write to SaveGame directly to
// tell a cached answer from a stored one.
class DrillStatsTest : public DrillTest {
protected:
    StatDigger* MakeStat() {
        engine::BuildScope scope;
        return engine::GameObject::Create("Stat")->AddComponent<StatDigger>();
    }
};

TEST_F(DrillStatsTest, HitPointsRunFromFiveWithTheLossOnceAtZero) {
    BusRecorder bus;
    bus.Listen({EventCMD::EVENT_UPDATE_UI_HP, EventCMD::EVENT_POPUP_LOSE, EventCMD::EVENT_FLICK_SCREEN});
    DrillRig rig = DrillRig::Make();
    MakeStat();
    Steps(1);
    EXPECT_EQ(StatDigger::HpDiggerCurrent(), 5);
    // The start raises this event because the value changes to 5; a level that already stands at 5
    // stays silent, as the next test shows.
    EXPECT_EQ(bus.Values<int>(EventCMD::EVENT_UPDATE_UI_HP), std::vector<int>{5});
    bus.Clear();

    // Each raise is handled before it returns, so the events can be checked without a step.
    for (int i = 0; i < 4; ++i) ManagerEvent::RaiseEvent(EventCMD::EVENT_PLAYER_HIT, 1);
    EXPECT_EQ(bus.Values<int>(EventCMD::EVENT_UPDATE_UI_HP), (std::vector<int>{4, 3, 2, 1}));
    bus.Clear();

    // The fifth: 11 with 0, then the loss (the drill stops inside the raise), then the flash.
    ManagerEvent::RaiseEvent(EventCMD::EVENT_PLAYER_HIT, 1);
    EXPECT_EQ(bus.Commands(), (std::vector<EventCMD>{EventCMD::EVENT_UPDATE_UI_HP, EventCMD::EVENT_POPUP_LOSE,
                                                     EventCMD::EVENT_FLICK_SCREEN}));
    EXPECT_EQ(bus.Values<int>(EventCMD::EVENT_UPDATE_UI_HP), std::vector<int>{0});
    EXPECT_EQ(bus.Values<float>(EventCMD::EVENT_FLICK_SCREEN), std::vector<float>{1.0f});
    EXPECT_FALSE(rig.controller->isStartMove);
    bus.Clear();

    // Hit points have no lower bound: the sixth raises 11 with -1 and the flash, and no second loss.
    ManagerEvent::RaiseEvent(EventCMD::EVENT_PLAYER_HIT, 1);
    EXPECT_EQ(bus.Commands(), (std::vector<EventCMD>{EventCMD::EVENT_UPDATE_UI_HP, EventCMD::EVENT_FLICK_SCREEN}));
    EXPECT_EQ(bus.Values<int>(EventCMD::EVENT_UPDATE_UI_HP), std::vector<int>{-1});
    EXPECT_EQ(StatDigger::HpDiggerCurrent(), -1);

    // The count cannot run past the int range.
    StatDigger::SetHpDiggerCurrent(std::numeric_limits<int>::min());
    ManagerEvent::RaiseEvent(EventCMD::EVENT_PLAYER_HIT, 1);
    EXPECT_EQ(StatDigger::HpDiggerCurrent(), std::numeric_limits<int>::min());
}

TEST_F(DrillStatsTest, LevelStartingAtFullHitPointsRaisesNothingAndPositionIsPublished) {
    // Set before the recorder listens and before the level starts, so the start writes the value
    // already held and has no change to announce.
    StatDigger::SetHpDiggerCurrent(5);
    BusRecorder bus;
    bus.Listen({EventCMD::EVENT_UPDATE_UI_HP});
    StatDigger* stat = MakeStat();
    stat->transform()->SetPosition({1, 2, 42});
    Steps(1);
    EXPECT_TRUE(bus.entries().empty());
    // posZ is the z of the StatDigger's own transform, 42 here.
    EXPECT_EQ(StatDigger::posZ, 42.0f);
}

TEST_F(DrillStatsTest, CoinCountSavesAndAnnouncesEachChangeOnly) {
    BusRecorder bus;
    bus.Listen({EventCMD::EVENT_UPDATE_TEXT_COIN});
    GameController::SetCoinNumber(7);
    // Five pickups on top of 7 give 12, with one event for each of the six changes.
    for (int i = 0; i < 5; ++i) GameController::SetCoinNumber(GameController::CoinNumber() + 1);
    EXPECT_EQ(GameController::CoinNumber(), 12);
    EXPECT_EQ(bus.Values<int>(EventCMD::EVENT_UPDATE_TEXT_COIN), (std::vector<int>{7, 8, 9, 10, 11, 12}));
    EXPECT_EQ(engine::SaveGame::LoadInt("CurrencyCurrent", -1), 12);

    // The same value again: no save, no event.
    engine::SaveGame::SaveInt("CurrencyCurrent", 99);
    bus.Clear();
    GameController::SetCoinNumber(12);
    EXPECT_TRUE(bus.entries().empty());
    EXPECT_EQ(engine::SaveGame::LoadInt("CurrencyCurrent", -1), 99);
}

TEST_F(DrillStatsTest, LevelStartRestoresTheSavedCoins) {
    // The store must hold the coins before the GameController exists, as its start reads them.
    engine::SaveGame::SaveInt("CurrencyCurrent", 30);
    BusRecorder bus;
    bus.Listen({EventCMD::EVENT_UPDATE_TEXT_COIN});
    {
        engine::BuildScope scope;
        engine::GameObject::Create("Game")->AddComponent<GameController>();
    }
    Steps(1);
    EXPECT_EQ(GameController::CoinNumber(), 30);
    EXPECT_EQ(bus.Values<int>(EventCMD::EVENT_UPDATE_TEXT_COIN), std::vector<int>{30});
}

TEST_F(DrillStatsTest, SavedProgressDefaultsAndCaching) {
    // Nothing has been saved yet, so these are the defaults: level 1 and no coins.
    EXPECT_EQ(DataSaveinGame::LevelCurrent(), 1);
    // While the cache holds 0 coins every read goes to the store.
    EXPECT_EQ(DataSaveinGame::CurrencyCurrent(), 0);
    // A cached 0 counts as not loaded, so this direct write is seen by the next read. The later
    // write of 8 is not, because the cache then holds 5.
    engine::SaveGame::SaveInt("CurrencyCurrent", 5);
    EXPECT_EQ(DataSaveinGame::CurrencyCurrent(), 5);
    // Once non-zero the cache answers.
    engine::SaveGame::SaveInt("CurrencyCurrent", 8);
    EXPECT_EQ(DataSaveinGame::CurrencyCurrent(), 5);

    DataSaveinGame::SetLevelCurrent(3);
    EXPECT_EQ(engine::SaveGame::LoadInt("LevelCurrent", -1), 3);
    // Another marker: the store says 4 while the cache says 3. Setting 3 again must leave the 4 in
    // place.
    engine::SaveGame::SaveInt("LevelCurrent", 4);
    DataSaveinGame::SetLevelCurrent(3);  // the cached value: nothing written
    EXPECT_EQ(engine::SaveGame::LoadInt("LevelCurrent", -1), 4);
    EXPECT_EQ(DataSaveinGame::LevelCurrent(), 3);
}

// A stored value outside its range (a damaged or edited save) is corrected when read back; the
// correction is logged and saved, so it is reported once.
TEST_F(DrillStatsTest, StoredValuesOutOfTheirRangeAreCorrectedAndLogged) {
    struct Case {
        const char* key;
        int stored;
        int read;
    };
    // Coins may not be negative and fall back to 0. A level has a limit at both ends, and 7 as
    // well as 0 and -3 falls back to 1.
    for (const Case& c : {Case{"CurrencyCurrent", -40, 0}, Case{"CurrencyCurrent", std::numeric_limits<int>::min(), 0},
                          Case{"LevelCurrent", 0, 1}, Case{"LevelCurrent", 7, 1}, Case{"LevelCurrent", -3, 1}}) {
        SCOPED_TRACE(std::string(c.key) + " " + std::to_string(c.stored));
        // Without this the value cached by the previous row could answer the read, and the stored
        // one would not be looked at.
        DataSaveinGame::ClearCache();
        engine::SaveGame::SaveInt(c.key, c.stored);
        // A new capture for each row, so an earlier row's error cannot satisfy the check for this
        // one.
        engine::LogCapture log;
        const bool coins = std::string(c.key) == "CurrencyCurrent";
        EXPECT_EQ(coins ? DataSaveinGame::CurrencyCurrent() : DataSaveinGame::LevelCurrent(), c.read);
        EXPECT_TRUE(log.Contains(engine::LogType::Error, c.key));
        // The default of -99 is no expected result, so a key that was missing after the correction
        // would fail here.
        EXPECT_EQ(engine::SaveGame::LoadInt(c.key, -99), c.read);
    }

    // The level start shows the corrected count, never the stored "-40".
    DataSaveinGame::ClearCache();
    engine::SaveGame::SaveInt("CurrencyCurrent", -40);
    BusRecorder bus;
    bus.Listen({EventCMD::EVENT_UPDATE_TEXT_COIN});
    {
        engine::BuildScope scope;
        engine::GameObject::Create("Game")->AddComponent<GameController>();
    }
    Steps(1);
    EXPECT_EQ(GameController::CoinNumber(), 0);
    // The corrected 0 raises no event either, so the label is sent nothing at all.
    EXPECT_TRUE(bus.entries().empty());

    // A setting stored as another kind is no truth value: the default, and a logged error.
    engine::SaveGame::SaveInt("settingMusic", 0);
    engine::LogCapture log;
    // The default is true on purpose: if the stored integer 0 were taken as false, the result
    // would differ.
    EXPECT_TRUE(engine::SaveGame::LoadBool("settingMusic", true));
    EXPECT_TRUE(log.Contains(engine::LogType::Error, "settingMusic"));
}

}  // namespace

#include "engine/base/Log.h"
#include "engine/render/RenderSettings.h"
#include "game/Player/DrillDetection.h"

namespace {

TEST_F(DrillStatsTest, LevelStartSwitchesTheFogOn) {
    // Turned off first, so the check passes only if the level start switches it on.
    engine::RenderSettings::SetFog(false);
    {
        engine::BuildScope scope;
        engine::GameObject::Create("Game")->AddComponent<GameController>();
    }
    Steps(1);
    EXPECT_TRUE(engine::RenderSettings::fog());
}

TEST_F(DrillStatsTest, DrillDetectionLogsWhatTheBitTouches) {
    DrillDetection* debug = nullptr;
    engine::NearbyHitDetector* detector = nullptr;
    engine::GameObject* rock = nullptr;
    {
        engine::BuildScope scope;
        auto* go = engine::GameObject::Create("Bit");
        detector = go->AddComponent<engine::NearbyHitDetector>();
        debug = go->AddComponent<DrillDetection>();
        debug->detector = detector;
        rock = engine::GameObject::Create("Rock");
    }
    engine::LogCapture log;
    // Called before any hit is reported, so the line ends after the colon.
    debug->Deb();
    engine::PaintHit hit;
    hit.gameObject = rock;
    // HandleHit logs the object's name at once, while ReportHit only leaves the hit with the
    // detector for the next Deb to print. That makes three entries from four calls.
    debug->HandleHit(hit);
    detector->ReportHit(hit);
    debug->Deb();
    auto entries = log.Entries();
    // Stops the test here on a wrong count, since the lines below index the entries directly.
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[0].text, "Mũi khoan đang chạm vào:");
    EXPECT_EQ(entries[1].text, "Mũi khoan đang chạm vào: Rock");
    EXPECT_EQ(entries[2].text, "Mũi khoan đang chạm vào:" + hit.ToString());
}

}  // namespace
