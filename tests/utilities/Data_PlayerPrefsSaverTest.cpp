/*
 * Checks a static key-value store that keeps its whole list in memory and writes it as one encoded
 * JSON text under a single preference key. Values go in through Set, reach the preferences at
 * SaveAll, and are read back after a simulated new run. Because the store is static, the fixture
 * resets it around each test. The later tests damage the stored text and check that reads fall
 * back to defaults while the old text is kept under a second key.
 */
#include "Data_TestUtil.h"
#include "engine/base/Log.h"
#include "engine/storage/PlayerPrefs.h"
#include "utilities/Common/PlayerPrefsSaver.h"

using Utilities::Pattern::DataBasic::PlayerPrefsSaver;

namespace {
class Data_PrefsSaverTest : public DataTest {
protected:
    void SetUp() override {
        DataTest::SetUp();
        // The list is static and would otherwise carry entries over from an earlier test.
        PlayerPrefsSaver::ResetForTests();
    }
    void TearDown() override {
        PlayerPrefsSaver::ResetForTests();
        DataTest::TearDown();
    }
    // Dropping the list in memory as well forces the next read to load from the preferences.
    // Without it a read could be answered by values that were never saved.
    void NewRun() {
        Restart();
        PlayerPrefsSaver::ResetForTests();
    }
};
}  // namespace

TEST_F(Data_PrefsSaverTest, ValuesSurviveSaveAndANewRun) {
    PlayerPrefsSaver::Set("a", 1);
    PlayerPrefsSaver::Set("f", 2.5f);
    PlayerPrefsSaver::Set("s", "text");
    PlayerPrefsSaver::Set("b", true);
    PlayerPrefsSaver::Set("v3", engine::Vector3(1, 2, 3));
    PlayerPrefsSaver::Set("v2", engine::Vector2(4, 5));
    // Read before SaveAll, so this value can only come from the list in memory.
    EXPECT_FLOAT_EQ(PlayerPrefsSaver::GetNumber("a", 0), 1.0f);
    PlayerPrefsSaver::SaveAll();
    const std::string stored = engine::PlayerPrefs::GetString(PlayerPrefsSaver::KEY);
    // Searching backwards from position 0 can match only at the start, which makes this a prefix
    // check.
    EXPECT_EQ(stored.rfind("{\"data\":[{\"k\":", 0), 0u);
    EXPECT_EQ(stored.find("text"), std::string::npos);  // keys and values are encoded

    NewRun();
    EXPECT_FLOAT_EQ(PlayerPrefsSaver::GetNumber("a", 0), 1.0f);
    EXPECT_FLOAT_EQ(PlayerPrefsSaver::GetNumber("f", 0), 2.5f);
    EXPECT_EQ(PlayerPrefsSaver::GetString("s"), "text");
    EXPECT_TRUE(PlayerPrefsSaver::GetBoolean("b", false));
    EXPECT_EQ(PlayerPrefsSaver::GetVector3("v3", {}), engine::Vector3(1, 2, 3));
    EXPECT_EQ(PlayerPrefsSaver::GetVector2("v2", {}), engine::Vector2(4, 5));
    EXPECT_EQ(PlayerPrefsSaver::GetString("missing", "d"), "d");
    EXPECT_FLOAT_EQ(PlayerPrefsSaver::GetNumber("s", 7), 7.0f);  // not a number
}

TEST_F(Data_PrefsSaverTest, IndexedWritesAreSavedAndCheckTheirPosition) {
    // The list is still empty, so even position 0 is out of range. Indexed writes replace entries
    // and do not append them.
    EXPECT_THROW(PlayerPrefsSaver::Set(0, 5), std::out_of_range);
    PlayerPrefsSaver::Set("a", 1);
    PlayerPrefsSaver::SaveAll();
    // FindIndex is given the key in the form the list holds, not the plain "a". The write must
    // count as a change, or the next SaveAll would leave the old 1 in the store.
    PlayerPrefsSaver::Set(PlayerPrefsSaver::FindIndex(PlayerPrefsSaver::Instance().listKeyValue.data[0].k), 9);
    PlayerPrefsSaver::SaveAll();
    NewRun();
    EXPECT_FLOAT_EQ(PlayerPrefsSaver::GetNumber("a", 0), 9.0f);
}

TEST_F(Data_PrefsSaverTest, DeleteAllThenSaveWritesNothingUntilTheNextKeyedWrite) {
    PlayerPrefsSaver::Set("a", 1);
    PlayerPrefsSaver::SaveAll();
    PlayerPrefsSaver::DeleteAll();
    PlayerPrefsSaver::SaveAll();
    // DeleteAll removes the stored text but not the list in memory, and SaveAll alone does not
    // bring the text back.
    EXPECT_FALSE(engine::PlayerPrefs::HasKey(PlayerPrefsSaver::KEY));
    PlayerPrefsSaver::Set("b", 2);
    PlayerPrefsSaver::SaveAll();
    NewRun();
    EXPECT_FLOAT_EQ(PlayerPrefsSaver::GetNumber("a", 0), 1.0f);  // the list in memory was written again
    PlayerPrefsSaver::DeleteKey("a");
    // Deleting a key that is not there has no effect.
    PlayerPrefsSaver::DeleteKey("zzz");
    EXPECT_FLOAT_EQ(PlayerPrefsSaver::GetNumber("a", 0), 0.0f);
}

TEST_F(Data_PrefsSaverTest, ADamagedStoreStartsEmpty) {
    // Nothing has been read since the reset, so the first Get below is what loads this text.
    engine::PlayerPrefs::SetString(PlayerPrefsSaver::KEY, "{not json");
    engine::LogCapture log;
    EXPECT_EQ(PlayerPrefsSaver::GetString("a", "d"), "d");
    EXPECT_TRUE(log.Contains(engine::LogType::Error, "ListKeyValue"));
    // A tampered value that is not Base64 reads as the default.
    PlayerPrefsSaver::Set("k", 1);
    PlayerPrefsSaver::Instance().listKeyValue.data.back().v = "!!";
    EXPECT_EQ(PlayerPrefsSaver::GetString("k", "d"), "d");
    EXPECT_FALSE(PlayerPrefsSaver::GetBoolean("k", false));
}

// A store whose text was damaged on disk starts empty, but its text is kept aside (once, however often
// it is loaded) before the next SaveAll writes over it.
TEST_F(Data_PrefsSaverTest, ADamagedStoreIsKeptAsideOnceBeforeItIsWrittenOver) {
    const std::string kept = std::string(PlayerPrefsSaver::KEY) + ":unreadable:1";
    PlayerPrefsSaver::Set("a", 1);
    PlayerPrefsSaver::SaveAll();
    const std::string stored = engine::PlayerPrefs::GetString(PlayerPrefsSaver::KEY);
    // The damaged text is put on disk, and "found" is the part of the error that must describe it.
    struct Case {
        const char* name;
        std::string damaged;
        const char* found;
    };
    for (const Case& c : {
             // Cutting the last three characters leaves the JSON without its closing brackets.
             Case{"truncated", stored.substr(0, stored.size() - 3), "not one JSON object"},
             Case{"not UTF-8", "{\"data\":[{\"k\":\"a\xE9\",\"v\":\"b\"}]}", "not one JSON object"},
             Case{"no list", R"({"data":7})", "\"data\" is not an array"},
             Case{"other members", R"({"list":[{"k":"a","v":"b"}]})", "\"data\" is not an array"},
             Case{"a number for a text", R"({"data":[{"k":"a","v":1}]})", "entry 1 has no text \"v\""},
         }) {
        SCOPED_TRACE(c.name);
        // The valid text is stored first, so that a read of "a" would give 1 if the damage went
        // unnoticed.
        engine::PlayerPrefs::SetString(PlayerPrefsSaver::KEY, stored);
        engine::PlayerPrefs::Save();
        DamageOnDisk(PlayerPrefsSaver::KEY, c.damaged);
        // The second run meets the same damaged text and must find it already kept, so no copy
        // numbered 2 may appear.
        for (int run = 0; run < 2; ++run) {
            NewRun();
            engine::LogCapture log;
            EXPECT_FLOAT_EQ(PlayerPrefsSaver::GetNumber("a", 5), 5.0f);
            EXPECT_TRUE(log.Contains(engine::LogType::Error, c.found));
            EXPECT_TRUE(log.Contains(engine::LogType::Error, "\"" + kept + "\""));
            EXPECT_EQ(engine::PlayerPrefs::GetString(kept), c.damaged);
            EXPECT_FALSE(engine::PlayerPrefs::HasKey(std::string(PlayerPrefsSaver::KEY) + ":unreadable:2"));
        }
        // This save replaces the damaged text, after which the kept copy is the last place that
        // still holds it.
        PlayerPrefsSaver::Set("b", 2);
        PlayerPrefsSaver::SaveAll();
        NewRun();
        EXPECT_FLOAT_EQ(PlayerPrefsSaver::GetNumber("b", 0), 2.0f);
        EXPECT_EQ(engine::PlayerPrefs::GetString(kept), c.damaged);
        // A person restored or dropped the kept text; the next case starts clean.
        engine::PlayerPrefs::DeleteKey(kept);
    }
}

TEST(Data_Vector3Parse, TextForm) {
    EXPECT_EQ(PlayerPrefsSaver::Vector3Parse(1.5f, 2, 3).ToString(), "1.5:2:3");
    // A two-part vector gets 0 as its z.
    EXPECT_EQ(PlayerPrefsSaver::Vector3Parse(engine::Vector2(1, 2)).z, 0.0f);
}
