/*
 * Checks how a DataManager drives its main groups: which savers a save writes, what pause, resume
 * and quit set off, and how an import reaches loaded values. Groups that note their callbacks in a
 * shared log let the tests compare the exact order of calls, while the preference store shows what
 * was written. One test forks a process and kills it in mid-save to check that several savers are
 * written together.
 */
#include "Data_TestUtil.h"

#include <signal.h>
#include <sys/wait.h>

#include <chrono>
#include <random>
#include <thread>

#include "engine/base/Log.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/storage/PlayerPrefs.h"
#include "utilities/Common/Encryption.h"
#include "utilities/Data/DataManager.h"
#include "utilities/Data/TextAsset.h"
#include "utilities/Data/ValueData.h"

using namespace Utilities::Pattern::Data;

namespace {

// Notes a callback before passing it to the base group, so the normal behaviour still runs. The
// log belongs to the manager, so it must live as long as the group is being called.
class RecordingGroup : public DataGroup {
public:
    RecordingGroup(int id, std::vector<std::string>* log) : DataGroup(id), mLog(log) {
        // The group id and this data id make up the stored key: group 1 keeps the value under
        // "1.0".
        value = AddData(std::make_shared<IntegerData>(0, 0));
    }
    void OnApplicationPaused(bool p) override {
        mLog->push_back(p ? "paused" : "resumed");
        DataGroup::OnApplicationPaused(p);
    }
    void OnApplicationQuit() override {
        mLog->push_back("quit");
        DataGroup::OnApplicationQuit();
    }
    bool Stage() override {
        mLog->push_back("stage");
        return DataGroup::Stage();
    }
    std::shared_ptr<IntegerData> value;

private:
    std::vector<std::string>* mLog;
};

class GameData : public DataManager {
public:
    std::vector<std::string> log;
    std::shared_ptr<RecordingGroup> first, second;
    std::shared_ptr<DataSaver> saver;

    void Build() {
        saver = DataSaverContainer::CreateSaver("game");
        first = AddMainDataGroup(std::make_shared<RecordingGroup>(0, &log), saver);
        second = AddMainDataGroup(std::make_shared<RecordingGroup>(1, &log), saver);
    }
    void PushLocalDataToServer() override { log.push_back("push"); }
    using DataManager::AddMainDataGroup;
};

class Data_ManagerTest : public DataTest {
protected:
    // Groups are added before Init, and the log is cleared last so that a test sees only the calls
    // it causes itself.
    GameData* Make() {
        auto* go = engine::GameObject::Create("data");
        auto* m = go->AddComponent<GameData>();
        m->Build();
        m->Init();
        m->log.clear();
        return m;
    }
};

}  // namespace

TEST_F(Data_ManagerTest, SaveWritesOnlySaversOfChangedGroups) {
    GameData* m = Make();
    EXPECT_EQ(m->first->value->Key(), "0.0");
    EXPECT_EQ(m->second->value->Key(), "1.0");
    // Put straight into the store as a marker: it survives only if Save skips a saver without
    // changes.
    engine::PlayerPrefs::SetString("game", "untouched");
    m->Save(false);
    EXPECT_EQ(engine::PlayerPrefs::GetString("game"), "untouched");
    m->second->value->SetValue(4);
    m->Save(false);
    EXPECT_EQ(engine::PlayerPrefs::GetString("game"), R"([{"k":"1.0","v":"4"}])");
    // Two saves times two groups give four entries, so staging runs even when nothing has changed.
    EXPECT_EQ(m->log, (std::vector<std::string>{"stage", "stage", "stage", "stage"}));
}

namespace {

// Two main groups, each in a saver of its own.
class TwoStores : public DataManager {
public:
    std::shared_ptr<RecordingGroup> a, b;
    std::vector<std::string> log;
    void Build() {
        // Both groups use id 0, so both stores hold the key "0.0" and their texts can be compared
        // directly.
        a = AddMainDataGroup(std::make_shared<RecordingGroup>(0, &log), DataSaverContainer::CreateSaver("a"));
        b = AddMainDataGroup(std::make_shared<RecordingGroup>(0, &log), DataSaverContainer::CreateSaver("b"));
        Init();
    }
};

}  // namespace

// A save of several savers is one transaction: a process killed at any moment leaves all of them old or
// all of them new.
TEST_F(Data_ManagerTest, ASaveOfSeveralSaversLandsWhole) {
    std::mt19937 rng(7);
    for (int round = 0; round < 10; ++round) {
        SCOPED_TRACE(round);
        Restart();
        pid_t child = ::fork();
        ASSERT_GE(child, 0);
        // The child saves in an endless loop until it is killed, so it never returns into the test
        // framework.
        if (child == 0) {
            engine::Debug::SetEchoToStderr(false);
            auto* m = engine::GameObject::Create("data")->AddComponent<TwoStores>();
            m->Build();
            for (int i = 1;; ++i) {
                m->a->value->SetValue(i);
                m->b->value->SetValue(i);
                m->Save(false);
            }
        }
        // The varying delay lets the kill land at different points of the save loop, while the
        // fixed seed repeats the same sequence of delays.
        std::this_thread::sleep_for(std::chrono::milliseconds(std::uniform_int_distribution<int>(5, 40)(rng)));
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        // The child has been reaped and can write no more, so the two texts read next are what it
        // left behind.
        Restart();
        EXPECT_EQ(engine::PlayerPrefs::GetString("a"), engine::PlayerPrefs::GetString("b"));
    }
}

TEST_F(Data_ManagerTest, PauseSavesResumeOnlyNotifiesQuitAlwaysPushes) {
    GameData* m = Make();
    m->first->value->SetValue(1);
    engine::Engine::SendApplicationPause(false);
    EXPECT_EQ(m->log, (std::vector<std::string>{"resumed", "resumed"}));
    EXPECT_FALSE(m->saver->dataList.size());
    m->log.clear();
    engine::Engine::SendApplicationPause(true);
    // Both groups hear of the pause before either is staged, and the push comes after both are
    // staged.
    EXPECT_EQ(m->log, (std::vector<std::string>{"paused", "paused", "stage", "stage", "push"}));
    EXPECT_EQ(engine::PlayerPrefs::GetString("game"), R"([{"k":"0.0","v":"1"}])");
    m->log.clear();
    m->OnApplicationQuit();
    EXPECT_EQ(m->log, (std::vector<std::string>{"quit", "quit", "stage", "stage", "push"}));
}

TEST_F(Data_ManagerTest, ImportReachesTheTreesAtOnce) {
    GameData* m = Make();
    m->first->value->SetValue(3);
    m->Save(false);
    // The outer entry names the saver, and its "v" holds that saver's whole list as escaped text.
    m->Import(R"([{"k":"game","v":"[{\"k\":\"0.0\",\"v\":\"9\"},{\"k\":\"1.0\",\"v\":\"8\"}]"}])");
    EXPECT_EQ(m->first->value->Value(), 9);
    EXPECT_EQ(m->second->value->Value(), 8);
    m->second->value->SetValue(7);
    m->Save(false);
    // The 9 was set only by the import, so finding it here shows that the saver's list was
    // replaced along with the values in the groups.
    EXPECT_EQ(engine::PlayerPrefs::GetString("game"), R"([{"k":"0.0","v":"9"},{"k":"1.0","v":"7"}])");
}

TEST_F(Data_ManagerTest, DuplicateMainGroupIdIsLoggedAndKept) {
    GameData* m = Make();
    engine::LogCapture log;
    // Groups 0 and 1 already use this saver, so this is a second group 1. The error does not stop
    // it from being added as the third.
    m->AddMainDataGroup(std::make_shared<RecordingGroup>(1, &m->log), m->saver);
    EXPECT_EQ(log.Count(engine::LogType::Error), 1u);
    EXPECT_TRUE(log.Contains("Main Data Group with id 1 is already existed"));
    ASSERT_EQ(m->MainGroups().size(), 1u);
    EXPECT_EQ(m->MainGroups()[0].second.size(), 3u);
}

TEST_F(Data_ManagerTest, LoadFileReadsRegisteredTextsAndDecrypts) {
    engine::LogCapture log;
    EXPECT_EQ(DataManager::LoadFile("Data/missing", nullptr), "");
    EXPECT_TRUE(log.Contains(engine::LogType::Error, "File Data/missing not found"));
    auto enc = std::make_shared<Utilities::AntiCheat::Encryption>();
    engine::Resources::Register("Data/plain", engine::Object::New<TextAsset>("hello"));
    engine::Resources::Register("Data/secret", engine::Object::New<TextAsset>(enc->Encrypt("hidden")));
    EXPECT_EQ(DataManager::LoadFile("Data/plain", nullptr), "hello");
    EXPECT_EQ(DataManager::LoadFile("Data/secret", enc), "hidden");
    EXPECT_EQ(DataManager::LoadFile("Data/plain", enc), "");  // not Base64: logged, empty
}
