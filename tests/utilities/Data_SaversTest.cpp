/*
 * Checks the storage layer from the bottom up: the text encoder, the .sav files, single savers,
 * and the container that indexes, imports, backs up and restores them. A saver holds an ordered
 * list of key and value texts, which Save writes as one JSON array under the saver's id, and the
 * container keeps a separate index of those ids joined with ':'. Tests often write to the
 * preferences directly, or call Restart, to tell what is stored from what is only in memory. The
 * last groups of tests damage stored texts and follow them through loading, saving, backup and
 * deletion.
 */
#include <filesystem>
#include <fstream>

#include "Data_TestUtil.h"
#include "engine/base/Log.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/text/Encoding.h"
#include "utilities/Common/BinarySaver.h"
#include "utilities/Common/Encryption.h"
#include "utilities/Data/DataGroup.h"
#include "utilities/Data/DataSaver.h"
#include "utilities/Data/ValueData.h"

using namespace Utilities::Pattern::Data;
using Utilities::AntiCheat::Encryption;
using Utilities::Pattern::DataBasic::BinarySaver;

// ---- text encoder ----

TEST(Data_Encryption, RoundTripsWithBuiltInAndShortKeys) {
    Encryption builtIn;
    // A key of a single byte is used up after each byte of text, the shortest case for repeating a
    // key.
    Encryption one(std::vector<uint8_t>{0x5A});
    // 700 bytes run through the 255-byte key twice and 190 bytes into a third pass, so the round
    // trip covers the change of the mixing byte.
    const std::string long_text(700, 'q');
    for (const std::string& t : {std::string(), std::string("hello"), std::string("h\xC3\xA9llo \xE2\x82\xAC"), long_text}) {
        EXPECT_EQ(builtIn.Decrypt(builtIn.Encrypt(t)), t);
        EXPECT_EQ(one.Decrypt(one.Encrypt(t)), t);
    }
    EXPECT_EQ(Encryption::BuiltInKey().size(), 255u);
    // Guards against an encoder that skips the key and only applies Base64, which would still pass
    // the round trips above.
    EXPECT_NE(builtIn.Encrypt("hello"), engine::Base64Encode(std::string_view("hello")));
}

TEST(Data_Encryption, EmptyKeyIsPlainBase64AndBadBase64Throws) {
    Encryption none(std::vector<uint8_t>{});
    // With no key bytes there is nothing to mix in, so the result is the bare Base64 of "abc".
    EXPECT_EQ(none.Encrypt("abc"), "YWJj");
    EXPECT_THROW(none.Decrypt("not base64!"), std::invalid_argument);
}

TEST(Data_Encryption, MixingByteChangesAtEveryPassOverTheKey) {
    const std::vector<uint8_t> key{1, 2, 4};
    // XOR with zero bytes leaves the key stream itself visible. Eight bytes over a key of three
    // make two full passes and two bytes of a third; the fifth byte, for example, is 2 ^ 2 = 0.
    const std::vector<uint8_t> out = Encryption::XOR(std::vector<uint8_t>(8, 0), key);
    // Pass 0: key only; pass 1: key XOR key[1]; pass 2: key XOR key[2].
    EXPECT_EQ(out, (std::vector<uint8_t>{1, 2, 4, 1 ^ 2, 2 ^ 2, 4 ^ 2, 1 ^ 4, 2 ^ 4}));
    // Applying the same stream twice cancels it, so one function serves for both directions.
    EXPECT_EQ(Encryption::XOR(out, key), std::vector<uint8_t>(8, 0));
}

// ---- .sav files ----

TEST_F(DataTest, BinarySaverRoundTripsAndOverwrites) {
    // A missing file reads as an empty text, and reading must not create it.
    EXPECT_EQ(BinarySaver::LoadBinary("never"), "");
    EXPECT_FALSE(std::filesystem::exists(mFolder / "never.sav"));
    BinarySaver::SaveBinary("first", "slot");
    BinarySaver::SaveBinary("second \xE2\x82\xAC", "slot");
    EXPECT_EQ(BinarySaver::LoadBinary("slot"), "second \xE2\x82\xAC");
    // A text that is not UTF-8 is refused, not repaired, and the file keeps what it held.
    EXPECT_THROW(BinarySaver::SaveBinary("caf\xE9", "slot"), std::invalid_argument);
    EXPECT_EQ(BinarySaver::LoadBinary("slot"), "second \xE2\x82\xAC");
    BinarySaver::DeleteFile("slot");
    // The second delete finds no file and must not throw.
    BinarySaver::DeleteFile("slot");
    EXPECT_EQ(BinarySaver::LoadBinary("slot"), "");
}

TEST_F(DataTest, BinarySaverWritesTheClassRecordAndRefusesOtherFiles) {
    const std::vector<uint8_t> bytes = BinarySaver::Serialize(BinarySaver::DataWrap("x"));
    ASSERT_GE(bytes.size(), 17u);
    EXPECT_EQ(bytes[0], 0);   // header
    EXPECT_EQ(bytes[17], 12); // library record
    EXPECT_EQ(bytes.back(), 11);
    const std::string text(bytes.begin(), bytes.end());
    EXPECT_NE(text.find("Utilities.Pattern.DataBasic.BinarySaver+DataWrap"), std::string::npos);

    std::vector<uint8_t> other = bytes;
    // The text is a byte-for-byte copy, so an offset found in it is valid in the bytes too.
    // Changing one letter of the class name is enough for the record to be refused.
    other[text.find("DataWrap")] = 'X';
    EXPECT_FALSE(BinarySaver::Deserialize(other).has_value());
    // A record that lacks only its last byte is refused as well.
    EXPECT_FALSE(BinarySaver::Deserialize(std::vector<uint8_t>(bytes.begin(), bytes.end() - 1)).has_value());
    // A file that exists but cannot be read throws, unlike a missing one, so damage is not
    // mistaken for an empty slot.
    std::ofstream(mFolder / "junk.sav") << "junk";
    EXPECT_THROW(BinarySaver::LoadBinary("junk"), std::runtime_error);
    // A name that would lead out of the save folder is refused.
    EXPECT_THROW(BinarySaver::SaveBinary("x", "../escape"), std::invalid_argument);
}

// ---- savers ----

TEST_F(DataTest, FreshSaverIsEmptyAndFirstSaveWritesOneEntry) {
    engine::LogCapture log;
    auto saver = DataSaverContainer::CreateSaver("s1", nullptr, true);
    ASSERT_TRUE(saver);
    EXPECT_TRUE(saver->dataList.empty());
    // Loading an id with nothing stored logs an error but still yields a usable empty saver.
    EXPECT_TRUE(log.Contains(engine::LogType::Error, "KeyValue"));
    saver->Save(false);
    // The fallback text comes back, which shows that saving an unchanged saver did not even create
    // the key.
    EXPECT_EQ(engine::PlayerPrefs::GetString("s1", "none"), "none");
    saver->Set("1.0", "7");
    saver->Save(false);
    EXPECT_EQ(engine::PlayerPrefs::GetString("s1"), R"([{"k":"1.0","v":"7"}])");
}

TEST_F(DataTest, SetGetByKeyAndIndex) {
    auto saver = DataSaverContainer::CreateSaver("s", nullptr, false);
    EXPECT_EQ(saver->Set("a", "1"), 0);
    EXPECT_EQ(saver->Set("b", "2"), 1);
    EXPECT_EQ(saver->Set("c", "3"), 2);
    // Setting a known key overwrites it in place and returns its old slot, so slots handed out
    // earlier stay valid.
    EXPECT_EQ(saver->Set("b", "20"), 1);
    int index = 99;
    EXPECT_EQ(saver->Get("b", index), "20");
    EXPECT_EQ(index, 1);
    EXPECT_FALSE(saver->Get("zz", index).has_value());
    // A miss resets the caller's index to -1, so a slot left over from an earlier call cannot be
    // used by mistake.
    EXPECT_EQ(index, -1);
    EXPECT_EQ(saver->Get(2), "3");
    // Reading outside the list gives no value, while writing outside it throws, as the calls below
    // show.
    EXPECT_FALSE(saver->Get(5).has_value());
    EXPECT_FALSE(saver->Get(-1).has_value());
    saver->Set(0, "10");
    EXPECT_EQ(saver->Get(0), "10");
    EXPECT_THROW(saver->Set(3, "x"), std::out_of_range);
    EXPECT_THROW(saver->Set(-1, "x"), std::out_of_range);

    // Booleans are read without regard to case or surrounding spaces. A text that is no boolean
    // gives the caller's default, which is why "nope" reads as true below.
    saver->Set("t", " TRUE ");
    saver->Set("f", "nope");
    EXPECT_TRUE(saver->GetBoolean("t", index, false));
    EXPECT_TRUE(saver->GetBoolean("f", index, true));
    EXPECT_FALSE(saver->GetBoolean("missing", index, false));
}

TEST_F(DataTest, EncryptedSaverStoresPlainKeysAndEncodedValues) {
    auto enc = std::make_shared<Encryption>();
    auto saver = DataSaverContainer::CreateSaver("enc", enc, false);
    saver->Set("1.2", "secret");
    saver->Save(false);
    const std::string stored = engine::PlayerPrefs::GetString("enc");
    // Keys stay readable in the store; only the values are encoded.
    EXPECT_NE(stored.find("\"k\":\"1.2\""), std::string::npos);
    EXPECT_EQ(stored.find("secret"), std::string::npos);
    // Reading after a restart shows that the encoded text can be decoded from the store, not just
    // from memory.
    Restart();
    auto again = DataSaverContainer::CreateSaver("enc", enc, false);
    int index = -1;
    EXPECT_EQ(again->Get("1.2", index), "secret");

    again->dataList[0].v = "not base64!";
    engine::LogCapture log;
    EXPECT_FALSE(again->Get("1.2", index).has_value());
    // The key was found at slot 0 and only its value failed, so the index still points at the
    // entry instead of being -1.
    EXPECT_EQ(index, 0);
    EXPECT_TRUE(log.Contains(engine::LogType::Error, "cannot be decrypted"));
}

TEST_F(DataTest, RemoveKeysRemovesHighestFirstAndReordersTheCallersList) {
    auto saver = DataSaverContainer::CreateSaver("s", nullptr, false);
    for (const char* k : {"0", "1", "2", "3", "4", "5"}) saver->Set(k, k);
    saver->Save(false);
    // Working from the highest slot down keeps the remaining numbers valid. Removing slot 1 first
    // would move "4" from slot 4 to slot 3. The sorting is done in the caller's own vector.
    std::vector<int> indexes{1, 4, 2};
    saver->RemoveKeys(indexes);
    EXPECT_EQ(indexes, (std::vector<int>{4, 2, 1}));
    ASSERT_EQ(saver->dataList.size(), 3u);
    EXPECT_EQ(saver->dataList[0].k, "0");
    EXPECT_EQ(saver->dataList[1].k, "3");
    EXPECT_EQ(saver->dataList[2].k, "5");
    EXPECT_TRUE(saver->IsChanged());

    // From "0", "3", "5" only slot 1 goes: the repeated 1 must not remove a second entry, and 7
    // lies past the end and is ignored.
    std::vector<int> repeated{1, 1, 7};
    saver->RemoveKeys(repeated);
    ASSERT_EQ(saver->dataList.size(), 2u);
    EXPECT_EQ(saver->dataList[1].k, "5");

    // An unknown key leaves the list as it is.
    saver->Remove("nothing");
    saver->Remove("0");
    EXPECT_EQ(saver->dataList.size(), 1u);
}

TEST_F(DataTest, SaveWritesOnlyWhenChangedUnlessForced) {
    auto saver = DataSaverContainer::CreateSaver("s", nullptr, false);
    saver->Set("1", "a");
    saver->Save(false);
    // A text written behind the saver's back shows whether Save wrote: it stays after the unforced
    // call and is replaced by the forced one.
    engine::PlayerPrefs::SetString("s", "tampered");
    saver->Save(false);
    EXPECT_EQ(engine::PlayerPrefs::GetString("s"), "tampered");
    saver->Save(true);
    EXPECT_EQ(engine::PlayerPrefs::GetString("s"), R"([{"k":"1","v":"a"}])");
    // RemoveAll writes at once, with no Save in between.
    saver->RemoveAll();
    EXPECT_EQ(engine::PlayerPrefs::GetString("s"), "[]");
}

TEST_F(DataTest, SaverIndexKeepsFirstStoredOrderWithoutDuplicates) {
    DataSaverContainer::CreateSaver("a");
    EXPECT_EQ(engine::PlayerPrefs::GetString(DataSaverContainer::IndexKey()), "a");
    DataSaverContainer::CreateSaver("b");
    // Creating "a" again after its key was removed must give "a:b", neither "b:a" nor a second
    // "a".
    DataSaverContainer::RemoveSaverKey("a");
    DataSaverContainer::CreateSaver("a");
    EXPECT_EQ(engine::PlayerPrefs::GetString(DataSaverContainer::IndexKey()), "a:b");
    EXPECT_EQ(DataSaverContainer::GetSaverKeys(), (std::vector<std::string>{"a", "b"}));
    // With false as the last argument the saver is created but not listed in the index.
    DataSaverContainer::CreateSaver("unlisted", nullptr, false);
    EXPECT_EQ(DataSaverContainer::GetSaverKeys().size(), 2u);
}

TEST_F(DataTest, CreatingASaverTwiceLogsAndKeepsTheFirst) {
    auto first = DataSaverContainer::CreateSaver("dup");
    engine::LogCapture log;
    // The duplicate gets a null pointer, so a caller must check the result or ask GetSaver for the
    // live one.
    EXPECT_EQ(DataSaverContainer::CreateSaver("dup"), nullptr);
    EXPECT_TRUE(log.Contains(engine::LogType::Error, "Saver dup Existed"));
    EXPECT_EQ(DataSaverContainer::GetSaver("dup"), first);

    auto other = std::make_shared<DataSaver>("tmp", nullptr);
    // The replacement takes over the id it is stored under, and its own "tmp" is overwritten.
    DataSaverContainer::ReplaceSaver("dup", other);
    EXPECT_EQ(DataSaverContainer::GetSaver("dup"), other);
    EXPECT_EQ(other->idString, "dup");
}

TEST(Data_KeyOrder, ComparesPiecesAsIntegers) {
    struct Case {
        const char* a;
        const char* b;
        int expected;
    };
    // Comparing as text would put "1.10" before "1.9"; as integers 9 is less than 10. Only the
    // pieces both keys have are compared, so "1.2" and "1.2.5" give 0 and a result of 0 does not
    // mean equal keys.
    for (const Case& c : {Case{"1.9", "1.10", -1}, Case{"2.0", "1.9.9", 1}, Case{"1.2", "1.2.5", 0},
                          Case{"3", "3", 0}, Case{"-1.0", "0.0", -1}}) {
        EXPECT_EQ(KeyValue(c.a, "").CompareTo(KeyValue(c.b, "")), c.expected) << c.a << " vs " << c.b;
    }
    EXPECT_THROW(KeyValue("1.x", "").CompareTo(KeyValue("1.2", "")), std::invalid_argument);
}

TEST_F(DataTest, CurrentDataIsInKeyOrderAndSlotsStay) {
    auto saver = DataSaverContainer::CreateSaver("s", nullptr, false);
    saver->Set("1.10", "c");
    saver->Set("1.9", "b");
    saver->Set("0.5", "a");
    // The order is numeric and not the order of insertion. It applies to the text only: the list
    // keeps its slots, since callers hold on to slot numbers.
    EXPECT_EQ(saver->GetCurrentData(), R"([{"k":"0.5","v":"a"},{"k":"1.9","v":"b"},{"k":"1.10","v":"c"}])");
    EXPECT_EQ(saver->Get(0), "c");
    EXPECT_EQ(saver->Get(2), "a");
}

TEST_F(DataTest, ImportWritesTheBackEndOnlyAndLogsEachStore) {
    auto live = DataSaverContainer::CreateSaver("s1");
    // This change is never saved, so it exists only in the live saver.
    live->Set("1", "kept");
    engine::LogCapture log;
    DataSaverContainer::ImportData(R"([{"k":"s1","v":"[]"},{"k":"s2","v":"[{\"k\":\"0\",\"v\":\"x\"}]"}])");
    EXPECT_EQ(engine::PlayerPrefs::GetString("s1"), "[]");
    EXPECT_TRUE(log.Contains(engine::LogType::Log, "Restored s1\n[]"));
    // The stored text is now an empty list while the live saver still has its entry. Its next save
    // of a change would therefore write the old list over the import.
    EXPECT_EQ(live->dataList.size(), 1u);
    // The import wrote "s2" but did not add it to the index; it can still be read by naming it.
    EXPECT_EQ(DataSaverContainer::GetSaverKeys(), (std::vector<std::string>{"s1"}));
    auto list = DataSaverContainer::GetAllDataKeyValues("s2");
    ASSERT_TRUE(list);
    EXPECT_EQ(list->at(0).v, "x");

    log.Clear();
    DataSaverContainer::ImportData("not json");
    EXPECT_TRUE(log.Contains(engine::LogType::Error, "KeyValue"));
    EXPECT_FALSE(log.Contains(engine::LogType::Log, "Restored"));
}

// An import is checked whole: one bad entry refuses all of it, says why, and nothing stored changes.
TEST_F(DataTest, ImportRefusesABadTextWholeAndSaysWhy) {
    auto live = DataSaverContainer::CreateSaver("s1");
    live->Set("1", "kept");
    live->Save(false);
    // The index and the one store are noted beforehand, so that each refused import can be
    // compared with them.
    const std::string index = engine::PlayerPrefs::GetString(DataSaverContainer::IndexKey());
    const std::string stored = engine::PlayerPrefs::GetString("s1");
    struct Case {
        const char* text;
        const char* why;
    };
    // Several cases put a valid "s2" before the bad part. As "s2" must not exist afterwards,
    // nothing may be written until the whole text has been checked.
    for (const Case& c : {
             Case{R"([{"k":"6597123654782136","v":"zzz"}])", "saver index"},
             Case{R"([{"k":"","v":"[]"}])", "names no store"},
             Case{R"([{"k":"s2","v":"[]"},{"k":"s1"}])", "entry 2 has no text \"v\""},
             Case{R"([{"k":"s1","v":7}])", "entry 1 has no text \"v\""},
             Case{R"([{"v":"[]"}])", "entry 1 has no text \"k\""},
             Case{R"([{"k":"p:q","v":"[]"}])", "':'"},
             Case{R"([{"k":"s2","v":"[]"},{"k":"s2","v":"[]"}])", "twice"},
             Case{R"([{"k":"s2","v":"zzz"}])", "not a saver's list"},
             Case{R"([{"k":"s2","v":"[{\"k\":\"1\"}]"}])", "not a saver's list"},
             Case{R"([{"k":"s2","v":"[{\"k\":\"x.y\",\"v\":\"1\"}]"}])", "not a dotted number"},
             Case{R"([{"k":"s2","v":"[]"}],"x":1)", "not one JSON array"},
             Case{"[{\"k\":\"s2\",\"v\":\"[]\"}", "not one JSON array"},
             Case{"", "empty"},
         }) {
        SCOPED_TRACE(c.text);
        engine::LogCapture log;
        EXPECT_FALSE(DataSaverContainer::ImportData(c.text));
        EXPECT_TRUE(log.Contains(engine::LogType::Error, "Import refused")) ;
        EXPECT_TRUE(log.Contains(engine::LogType::Error, c.why));
        EXPECT_FALSE(log.Contains(engine::LogType::Log, "Restored"));
        EXPECT_EQ(engine::PlayerPrefs::GetString(DataSaverContainer::IndexKey()), index);
        EXPECT_EQ(engine::PlayerPrefs::GetString("s1"), stored);
        EXPECT_FALSE(engine::PlayerPrefs::HasKey("s2"));
    }
    // A backup with a byte-order mark, as editors save it, still restores.
    const std::filesystem::path path = mFolder / "bom.txt";
    // The trailing newline matters too: a backup file ends with one, so a restore has to accept it
    // after the array.
    std::ofstream(path) << "\xEF\xBB\xBF" << R"([{"k":"s2","v":"[{\"k\":\"1\",\"v\":\"x\"}]"}])" << "\n";
    DataSaverContainer::RestoreData(path.string());
    EXPECT_EQ(engine::PlayerPrefs::GetString("s2"), R"([{"k":"1","v":"x"}])");
}

// Saver ids are preference keys and pieces of the saver-id index: the index's own key, an empty id and
// one holding its separator are refused.
TEST_F(DataTest, SaverIdsThatWouldBreakTheIndexAreRefused) {
    DataSaverContainer::CreateSaver("a");
    for (const std::string& id : {std::string(DataSaverContainer::IndexKey()), std::string("p:q"), std::string()}) {
        engine::LogCapture log;
        EXPECT_FALSE(DataSaverContainer::CreateSaver(id)) << id;
        EXPECT_TRUE(log.Contains(engine::LogType::Error, "cannot be a saver id")) << id;
    }
    EXPECT_EQ(DataSaverContainer::GetSaverKeys(), (std::vector<std::string>{"a"}));
    // Saver "a" was never saved, so its entry has an empty text where a saved empty list would
    // show "[]".
    EXPECT_EQ(DataSaverContainer::GetAllData(), R"([{"k":"a","v":""}])");
}

// Keys that are not dotted numbers (stored by hand) leave the entries in slot order instead of throwing.
TEST_F(DataTest, CurrentDataWithAKeyThatIsNoNumberKeepsSlotOrder) {
    auto saver = DataSaverContainer::CreateSaver("s", nullptr, false);
    saver->Set("2", "b");
    // This key cannot be compared as integers, so sorting is given up for the whole list and the
    // error names the key.
    saver->Set("x.y", "a");
    engine::LogCapture log;
    EXPECT_EQ(saver->GetCurrentData(), R"([{"k":"2","v":"b"},{"k":"x.y","v":"a"}])");
    EXPECT_TRUE(log.Contains(engine::LogType::Error, "x.y"));
}

// A text that is not UTF-8 cannot be stored as it is: it is refused, and what was stored stays.
TEST_F(DataTest, TextsThatAreNotUtf8AreRefusedAndTheStoredValueStays) {
    auto saver = DataSaverContainer::CreateSaver("s");
    StringData name(0, std::string("x"));
    name.Load("", "s");
    name.SetValue(std::string("caf\xC3\xA9"));
    name.Stage();
    saver->Save(false);
    engine::LogCapture log;
    // The byte E9 alone is not valid UTF-8. Through Stage the refusal is only logged, while the
    // direct Set calls below throw.
    name.SetValue(std::string("caf\xE9"));
    name.Stage();
    saver->Save(false);
    EXPECT_TRUE(log.Contains(engine::LogType::Error, "not valid UTF-8"));
    EXPECT_THROW(saver->Set("9", "\xFF"), std::invalid_argument);
    EXPECT_THROW(saver->Set("\xFF", "v"), std::invalid_argument);
    // After the restart the value has to come from the store, which must still hold the one saved
    // before the refused text.
    Restart();
    DataSaverContainer::CreateSaver("s");
    StringData again(0, std::string("x"));
    again.Load("", "s");
    EXPECT_EQ(again.Value(), "caf\xC3\xA9");
}

TEST_F(DataTest, BackupAndRestoreRoundTripEveryIndexedStore) {
    auto a = DataSaverContainer::CreateSaver("a");
    auto b = DataSaverContainer::CreateSaver("b");
    a->Set("0", "one");
    a->Save(false);
    b->Set("1", "two");
    b->Save(false);
    const std::string path = (mFolder / "backup.txt").string();
    DataSaverContainer::BackupData(path);
    // The inner block closes the file before it is compared.
    std::string file;
    {
        std::ifstream in(path);
        file.assign(std::istreambuf_iterator<char>(in), {});
    }
    EXPECT_EQ(file, DataSaverContainer::GetAllData() + "\n");
    EXPECT_EQ(DataSaverContainer::GetAllData(),
              R"([{"k":"a","v":"[{\"k\":\"0\",\"v\":\"one\"}]"},{"k":"b","v":"[{\"k\":\"1\",\"v\":\"two\"}]"}])");

    // Both stores are emptied behind their savers, so the texts found afterwards must come from
    // the backup file.
    engine::PlayerPrefs::SetString("a", "[]");
    engine::PlayerPrefs::SetString("b", "[]");
    DataSaverContainer::RestoreData(path);
    EXPECT_EQ(engine::PlayerPrefs::GetString("a"), R"([{"k":"0","v":"one"}])");
    auto all = DataSaverContainer::GetAllDataKeyValues();
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[1].first, "b");
    // A file that cannot be opened throws, whereas a text that fails the import checks is reported
    // by a false result.
    EXPECT_THROW(DataSaverContainer::RestoreData((mFolder / "missing.txt").string()), std::runtime_error);
}

// After a restore the live savers hold the restored lists: their next save keeps the restore.
TEST_F(DataTest, RestoreReachesLiveSavers) {
    auto a = DataSaverContainer::CreateSaver("a");
    a->Set("0", "backed up");
    a->Save(false);
    const std::string path = (mFolder / "backup.txt").string();
    DataSaverContainer::BackupData(path);
    // One entry is changed and one added after the backup, so the restore has to undo both kinds
    // of change in the live saver.
    a->Set("0", "changed");
    a->Set("1", "added");
    a->Save(false);

    DataSaverContainer::RestoreData(path);
    int index = -1;
    EXPECT_EQ(a->Get("0", index), "backed up");
    EXPECT_EQ(a->Get("1", index), std::nullopt);
    // This save writes the saver's whole list. Had the saver kept its old one, "changed" and
    // "added" would now replace the restored data.
    a->Set("2", "after");
    a->Save(false);
    Restart();
    auto reread = DataSaverContainer::CreateSaver("a");
    EXPECT_EQ(reread->dataList, (std::vector<KeyValue>{{"0", "backed up"}, {"2", "after"}}));
}

TEST_F(DataTest, DeleteAllEmptiesLiveStoresAndKeepsTheIndex) {
    auto a = DataSaverContainer::CreateSaver("a");
    a->Set("0", "x");
    a->Save(false);
    DataSaverContainer::CreateSaver("b");
    // Even "b", which was never saved, gets an empty list written. Index and live savers stay, so
    // the game can go on using them.
    DataSaverContainer::DeleteAll();
    EXPECT_EQ(engine::PlayerPrefs::GetString("a"), "[]");
    EXPECT_EQ(engine::PlayerPrefs::GetString("b"), "[]");
    EXPECT_EQ(engine::PlayerPrefs::GetString(DataSaverContainer::IndexKey()), "a:b");
    EXPECT_TRUE(DataSaverContainer::GetSaver("a"));
}

namespace {
// A game's saved progress: a main group with the level (default 1) and the coins (default 0).
struct Progress : DataGroup {
    std::shared_ptr<IntegerData> level = AddData(std::make_shared<IntegerData>(0, 1));
    std::shared_ptr<IntegerData> coins = AddData(std::make_shared<IntegerData>(1, 0));
    Progress() : DataGroup(0) {}
};

// What a run of the game does at start: create the saver and load the tree from it.
std::shared_ptr<Progress> LoadProgress(const std::string& saverId) {
    DataSaverContainer::CreateSaver(saverId);
    auto progress = std::make_shared<Progress>();
    progress->Load("", saverId);
    progress->PostLoad();
    return progress;
}

// Gives keys such as "game0:unreadable:1". The ':' is refused in saver ids, so a kept text cannot
// share its key with a saver.
std::string KeptKey(const std::string& saverId, int n) {
    return saverId + ":unreadable:" + std::to_string(n);
}
}  // namespace

// A store whose text was damaged on disk loads empty (its values read their defaults), but the old text
// is kept aside before the next save writes over it, the error says what was found and where it went,
// and loading the same damaged text again keeps no second copy.
TEST_F(DataTest, ADamagedStoreIsKeptAsideOnceBeforeItIsWrittenOver) {
    struct Case {
        const char* name;
        std::string damaged;  // empty: the stored text cut in half
        const char* found;
    };
    const Case cases[] = {
        {"truncated", "", "not one JSON array"},
        {"not UTF-8", "[{\"k\":\"0.0\",\"v\":\"7\xE9\"}]", "not one JSON array"},
        {"an object", R"({"k":"0.0","v":"7"})", "not one JSON array"},
        {"a number for a text", R"([{"k":"0.0","v":"7"},{"k":"0.1","v":250}])", "entry 2 has no text \"v\""},
        {"other members", R"([{"key":"0.0","value":"7"}])", "entry 1 has no text \"k\""},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.name);
        // Each case gets its own saver id, so a text kept by an earlier case cannot satisfy the
        // checks of a later one.
        const std::string id = "game" + std::to_string(i);
        auto progress = LoadProgress(id);
        // Both numbers differ from the defaults 1 and 0, so reading the defaults later proves that
        // nothing was taken from the damaged text.
        progress->level->SetValue(7);
        progress->coins->SetValue(250);
        progress->Save(false);
        const std::string stored = engine::PlayerPrefs::GetString(id);
        const std::string damaged = c.damaged.empty() ? stored.substr(0, stored.size() / 2) : c.damaged;
        DamageOnDisk(id, damaged);

        for (int run = 0; run < 2; ++run) {  // the second run loads the same damaged text again
            engine::LogCapture log;
            progress = LoadProgress(id);
            EXPECT_EQ(progress->level->Value(), 1);
            EXPECT_EQ(progress->coins->Value(), 0);
            EXPECT_TRUE(log.Contains(engine::LogType::Error, c.found));
            EXPECT_TRUE(log.Contains(engine::LogType::Error, "\"" + KeptKey(id, 1) + "\""));
            EXPECT_EQ(engine::PlayerPrefs::GetString(KeptKey(id, 1)), damaged);
            // A second numbered copy would mean that every start with the same damage adds another
            // key to the preferences.
            EXPECT_FALSE(engine::PlayerPrefs::HasKey(KeptKey(id, 2)));
            Restart();
        }

        // The damaged text is loaded once more, and this time a changed value is saved, which
        // finally replaces it.
        progress = LoadProgress(id);
        progress->coins->SetValue(30);
        progress->Save(false);
        Restart();
        engine::LogCapture log;
        progress = LoadProgress(id);
        EXPECT_EQ(progress->coins->Value(), 30);
        // The new text loads without complaint, so the damage is reported only for as long as it
        // is in the store.
        EXPECT_FALSE(log.Contains(engine::LogType::Error, "unreadable"));
        EXPECT_EQ(engine::PlayerPrefs::GetString(KeptKey(id, 1)), damaged);
        EXPECT_FALSE(engine::PlayerPrefs::HasKey(KeptKey(id, 2)));
        Restart();
    }
    // The kept texts are no stores: the saver-id index lists the savers only.
    EXPECT_EQ(DataSaverContainer::GetSaverKeys().size(), std::size(cases));
}

// A backup made while a store is damaged stays restorable: the damaged store is backed up as an empty
// list and its text kept aside; kept texts are never taken for stores by a backup, an import or DeleteAll.
TEST_F(DataTest, KeptTextsAreNoStoresForBackupImportOrDeleteAll) {
    auto progress = LoadProgress("game");
    progress->coins->SetValue(250);
    progress->Save(false);
    auto other = LoadProgress("other");
    other->coins->SetValue(9);
    other->Save(false);
    auto fine = LoadProgress("fine");
    fine->coins->SetValue(1);
    fine->Save(false);
    // Cut off inside the value, so no entry can be read from it.
    DamageOnDisk("game", "[{\"k\":\"0.1\",\"v\":\"25");
    DamageOnDisk("other", "{garbage");

    // This run loads "game" only; the backup meets the damaged "other" itself.
    progress = LoadProgress("game");
    const std::string path = (mFolder / "backup.txt").string();
    engine::LogCapture log;
    // The backup has to read each indexed store, and so it finds and keeps the damaged text of
    // "other" although that store was not loaded in this run.
    DataSaverContainer::BackupData(path);
    EXPECT_TRUE(log.Contains(engine::LogType::Error, "\"" + KeptKey("other", 1) + "\""));
    const std::string backup = DataSaverContainer::GetAllData();
    EXPECT_EQ(backup.find("unreadable"), std::string::npos);
    EXPECT_EQ(backup.find("garbage"), std::string::npos);
    EXPECT_TRUE(DataSaverContainer::RestoreData(path));
    // The restore handled "game" and "other" as well, but their kept texts lie under separate keys
    // and must come through unchanged.
    EXPECT_EQ(engine::PlayerPrefs::GetString(KeptKey("game", 1)), "[{\"k\":\"0.1\",\"v\":\"25");
    EXPECT_EQ(engine::PlayerPrefs::GetString(KeptKey("other", 1)), "{garbage");
    EXPECT_EQ(DataSaverContainer::GetAllDataKeyValues("fine")->size(), 1u);

    // The ':' in a kept key makes it invalid both as a saver id and as a store name in an import.
    EXPECT_FALSE(DataSaverContainer::CreateSaver(KeptKey("game", 1)));
    EXPECT_FALSE(DataSaverContainer::ImportData(R"([{"k":")" + KeptKey("game", 1) + R"(","v":"[]"}])"));
    // Goes by the index, which lists no kept keys, so the stores are emptied and the kept texts
    // stay.
    DataSaverContainer::DeleteAll();
    EXPECT_EQ(engine::PlayerPrefs::GetString("game"), "[]");
    EXPECT_EQ(engine::PlayerPrefs::GetString(KeptKey("game", 1)), "[{\"k\":\"0.1\",\"v\":\"25");
    EXPECT_EQ(DataSaverContainer::GetSaverKeys(), (std::vector<std::string>{"game", "other", "fine"}));
}

TEST_F(DataTest, LogDataDumpsEachStoreOrSaysNoData) {
    {
        engine::LogCapture log;
        // No saver has been created yet, so the index is empty.
        DataSaverContainer::LogData();
        EXPECT_TRUE(log.Contains(engine::LogType::Log, "No Data"));
    }
    auto a = DataSaverContainer::CreateSaver("a");
    // The saver has no changes, so only a forced save writes the "[]" that the dump shows.
    a->Save(true);
    engine::LogCapture log;
    DataSaverContainer::LogData();
    EXPECT_TRUE(log.Contains(engine::LogType::Log, "Key a: []"));
}

TEST(EncryptionKeySetting, DefaultKeyComesFromTheSettingWithTheBuiltInDefault) {
    using Utilities::AntiCheat::Encryption;
    EXPECT_EQ(Encryption::DefaultKey(), Encryption::BuiltInKey());
    // The default key is shared by the whole process and is picked up when an Encryption is
    // constructed without a key.
    Encryption::SetDefaultKey({1, 2, 3});
    Encryption configured;
    EXPECT_EQ(configured.encryptKey, (std::vector<uint8_t>{1, 2, 3}));
    EXPECT_EQ(configured.Decrypt(configured.Encrypt("text")), "text");
    // An empty setting stands for the built-in key. It also undoes the change above, which would
    // otherwise reach every later test that builds an Encryption without a key.
    Encryption::SetDefaultKey({});
    EXPECT_EQ(Encryption().encryptKey, Encryption::BuiltInKey());
}
