/*
 * Exercises two key-value stores, PlayerPrefs on prefs.db and SaveGame on savegame.db, through
 * their public calls and then through the files they leave behind. Both stores and the data folder
 * are static, process-wide state, so the fixture points them at a temporary folder and resets them
 * around each test. The usual path is to set values, save, reopen so that memory is dropped, and
 * read back what reached the disk. PlayerPrefs needs an explicit save or a normal exit, while
 * SaveGame writes at once, or after the frame when one is running. Tests about permissions, kills
 * and exit handlers fork a child and judge the files it leaves.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cfloat>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <random>
#include <thread>

#include "engine/base/FrameHooks.h"
#include "engine/base/Log.h"
#include "engine/storage/DataFolder.h"
#include "engine/storage/Files.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/storage/SaveGame.h"
#include "tests/engine/storage/TempFolder.h"
#include "tests/support/Numbered.h"

using namespace engine;

namespace {

// GoogleTest builds a new fixture object for each test, so mTmp is a new folder each time. It is
// destroyed after TearDown, when both stores have already been reset and no longer point into it.
class Stores : public ::testing::Test {
protected:
    void SetUp() override { UseFolder(mTmp.Path()); }
    void TearDown() override {
        PlayerPrefs::ResetForTests();
        SaveGame::ResetForTests();
        DataFolder::SetPath({});
    }
    // Both stores are reset before the path changes, so values held for the old folder cannot be
    // carried into the new one. Tests that work in several folders call this again before the
    // current one is removed.
    static void UseFolder(const std::filesystem::path& folder) {
        PlayerPrefs::ResetForTests();
        SaveGame::ResetForTests();
        DataFolder::SetPath(folder);
    }
    // Reopens both stores from their files, as the next run of the program would.
    static void Reopen() {
        PlayerPrefs::ResetForTests();
        SaveGame::ResetForTests();
    }
    // Lists the copies that a store moved aside as damaged. A match at position 0 makes rfind a
    // prefix test, and journal files moved along with a database are skipped so that one damaged
    // store counts once. It looks in mTmp alone, so tests using another folder do their own count.
    std::vector<std::filesystem::path> CorruptCopies(const std::string& name) const {
        std::vector<std::filesystem::path> found;
        for (auto& e : std::filesystem::directory_iterator(mTmp.Path())) {
            std::string f = e.path().filename().string();
            if (f.rfind(name + ".corrupt-", 0) == 0 && f.find("-journal") == std::string::npos)
                found.push_back(e.path());
        }
        return found;
    }
    // Changes a store's file behind its back, through a separate SQLite connection. Call Reopen
    // first, so that the store reads the file anew afterwards. A failed ASSERT here leaves this
    // helper but not the test that called it.
    void RawSql(const std::string& file, const char* sql) {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open((mTmp.Path() / file).c_str(), &db), SQLITE_OK);
        char* err = nullptr;
        // SQLite allocates the error text, which has to be released with sqlite3_free; that call
        // accepts null, the value left after success. The conditional keeps a null pointer out of
        // the stream.
        EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, &err), SQLITE_OK) << (err ? err : "");
        sqlite3_free(err);
        sqlite3_close(db);
    }
    test::TempFolder mTmp;
};

}  // namespace

TEST_F(Stores, PrefsKeepTypesPerKeyAndPersistOnlyWhatWasSaved) {
    PlayerPrefs::SetInt("i", 42);
    PlayerPrefs::SetFloat("f", -0.125f);
    PlayerPrefs::SetString("s", "text");
    // A getter of another type does not convert: it returns the caller's default, or zero or empty
    // text when none is given, just as for a missing key.
    EXPECT_EQ(PlayerPrefs::GetString("i", "d"), "d");
    EXPECT_EQ(PlayerPrefs::GetFloat("i", 7.5f), 7.5f);
    EXPECT_EQ(PlayerPrefs::GetInt("f", -1), -1);
    EXPECT_EQ(PlayerPrefs::GetInt("s"), 0);
    EXPECT_EQ(PlayerPrefs::GetString("missing"), "");
    EXPECT_TRUE(PlayerPrefs::HasKey("i"));
    EXPECT_FALSE(PlayerPrefs::HasKey("missing"));
    ASSERT_TRUE(PlayerPrefs::Save());

    PlayerPrefs::SetString("i", "now a string");  // a new set changes the key's type
    PlayerPrefs::DeleteKey("f");
    PlayerPrefs::SetInt("unsaved", 1);
    // The type change is visible in memory before any save, so the integer getter already falls
    // back to its default.
    EXPECT_EQ(PlayerPrefs::GetInt("i", -1), -1);
    Reopen();  // the changes after the save were never written
    EXPECT_EQ(PlayerPrefs::GetInt("i"), 42);
    EXPECT_EQ(PlayerPrefs::GetFloat("f"), -0.125f);
    EXPECT_EQ(PlayerPrefs::GetString("s"), "text");
    EXPECT_FALSE(PlayerPrefs::HasKey("unsaved"));

    PlayerPrefs::SetString("i", "now a string");
    PlayerPrefs::DeleteKey("f");
    ASSERT_TRUE(PlayerPrefs::Flush());
    Reopen();
    EXPECT_EQ(PlayerPrefs::GetString("i"), "now a string");
    EXPECT_FALSE(PlayerPrefs::HasKey("f"));

    // DeleteAll is pending like any other change: the old keys leave the file with the Save below,
    // together with the new value being written.
    PlayerPrefs::DeleteAll();
    PlayerPrefs::SetInt("after", 3);  // a set after DeleteAll survives it
    ASSERT_TRUE(PlayerPrefs::Save());
    Reopen();
    EXPECT_FALSE(PlayerPrefs::HasKey("s"));
    EXPECT_FALSE(PlayerPrefs::HasKey("i"));
    EXPECT_EQ(PlayerPrefs::GetInt("after"), 3);
}

TEST_F(Stores, ValuesAreStoredVerbatim) {
    // The explicit length 10 keeps the embedded nul and the text behind it (3 + 1 + 6 bytes); a
    // plain literal would end at "nul". The last two entries are the empty string and a
    // 100000-byte one.
    const std::string tricky[] = {"'; DROP TABLE kv; --", "k\"ey", std::string("nul\0inside", 10), "ünïcødé ✓",
                                  "", std::string(100000, 'x')};
    // Each string serves both as a key and as the value of the one before it: entry 0 stores entry
    // 1, and entry 5 wraps round to store entry 0. So every awkward text is tried in both columns,
    // the empty key included.
    for (size_t i = 0; i < std::size(tricky); ++i) PlayerPrefs::SetString(tricky[i], tricky[(i + 1) % 6]);
    // These are the edges of float: an inexact fraction, negative zero, the largest value, the
    // negated smallest normal, a subnormal, and a value just under the maximum.
    const float floats[] = {0.1f, -0.0f, FLT_MAX, -FLT_MIN, 1e-45f, 3.4028e38f};
    for (size_t i = 0; i < std::size(floats); ++i) PlayerPrefs::SetFloat(Numbered("f", static_cast<long long>(i)), floats[i]);
    PlayerPrefs::SetInt("min", INT32_MIN);
    PlayerPrefs::SetInt("max", INT32_MAX);
    ASSERT_TRUE(PlayerPrefs::Save());
    Reopen();
    for (size_t i = 0; i < std::size(tricky); ++i) EXPECT_EQ(PlayerPrefs::GetString(tricky[i]), tricky[(i + 1) % 6]);
    for (size_t i = 0; i < std::size(floats); ++i) {
        float back = PlayerPrefs::GetFloat(Numbered("f", static_cast<long long>(i)), 99.0f);
        // The bytes are compared because -0.0f == 0.0f is true, so a lost sign would pass an
        // ordinary comparison. The default 99.0f is not in the table, so a missing key fails too.
        EXPECT_EQ(std::memcmp(&back, &floats[i], sizeof back), 0) << i;
    }
    EXPECT_EQ(PlayerPrefs::GetInt("min"), INT32_MIN);
    EXPECT_EQ(PlayerPrefs::GetInt("max"), INT32_MAX);
}

// Values the program cannot have written (an edited file) read as the default with an error.
TEST_F(Stores, OutOfRangeStoredNumbersGiveTheDefault) {
    // Saving one value in each store creates both files with their kv table, which the raw INSERT
    // below relies on.
    PlayerPrefs::SetInt("probe", 1);
    ASSERT_TRUE(PlayerPrefs::Save());
    SaveGame::SaveInt("probe", 1);
    Reopen();
    // The second column is the stored kind: 1 reads as an integer and 2 as a float, while 77 is no
    // known kind. 4000000000 is above INT32_MAX (2147483647) and 1e300 is above FLT_MAX. SQLite
    // reads 9e999 as infinity, which a float can hold, so that row is valid.
    const char* sql =
        "INSERT INTO kv VALUES('big', 1, 4000000000), ('huge', 2, 1e300), ('inf', 2, 9e999),"
        "('odd', 1, 'text'), ('alien', 77, 1)";
    RawSql("prefs.db", sql);
    RawSql("savegame.db", sql);
    LogCapture log;
    EXPECT_EQ(PlayerPrefs::GetInt("big", 5), 5);
    EXPECT_EQ(PlayerPrefs::GetFloat("huge", 5.0f), 5.0f);
    EXPECT_EQ(PlayerPrefs::GetFloat("inf"), HUGE_VALF);
    EXPECT_EQ(PlayerPrefs::GetString("odd", "d"), "d");
    EXPECT_FALSE(PlayerPrefs::HasKey("alien"));
    EXPECT_EQ(SaveGame::LoadInt("big", 5), 5);
    // Three reads met a number out of range: 'big' and 'huge' in PlayerPrefs and 'big' in
    // SaveGame. The text stored under an integer kind gives a warning instead, and the infinite
    // value is returned as it is.
    EXPECT_EQ(log.Count(LogType::Error), 3u);
    EXPECT_TRUE(log.Contains(LogType::Warning, "'odd'"));
    EXPECT_EQ(PlayerPrefs::GetInt("probe"), 1);
}

// During a frame the saves stay in memory, current at once, and are written in one transaction when it
// is over.
TEST_F(Stores, SaveGameWritesAFramesSavesOnceWhenItEnds) {
    // Written outside a frame, so it is committed at once. Creating the file is then over before
    // the counters are copied, and the differences below belong to the frame alone.
    ASSERT_TRUE(SaveGame::SaveInt("LevelCurrent", 1));
    const StoreStats before = SqliteStore::Stats();
    SetFrameRunning(true);
    for (int coins = 1; coins <= 5; ++coins) EXPECT_TRUE(SaveGame::SaveInt("CurrencyCurrent", coins));
    EXPECT_TRUE(SaveGame::SaveInt("LevelCurrent", 2));
    EXPECT_EQ(SaveGame::LoadInt("CurrencyCurrent"), 5);
    EXPECT_EQ(SqliteStore::Stats().commits, before.commits);
    // Six saves leave two entries, because a later save of a key replaces the pending one:
    // CurrencyCurrent holds 5 and LevelCurrent holds 2.
    EXPECT_EQ(SaveGame::Unsaved().size(), 2u);
    // Ending the frame does not write by itself; the hooks run at AfterFrame do, and they run once
    // the frame is no longer marked as running.
    SetFrameRunning(false);
    RunFrameHooks(FrameHookPoint::AfterFrame, 0.02f);
    EXPECT_EQ(SqliteStore::Stats().commits, before.commits + 1);
    EXPECT_TRUE(SaveGame::Unsaved().empty());
    RunFrameHooks(FrameHookPoint::AfterFrame, 0.02f);  // a frame without saves writes nothing
    EXPECT_EQ(SqliteStore::Stats().commits, before.commits + 1);
    Reopen();
    EXPECT_EQ(SaveGame::LoadInt("CurrencyCurrent"), 5);
    EXPECT_EQ(SaveGame::LoadInt("LevelCurrent"), 2);
}

TEST_F(Stores, SaveGameWritesEachSaveAtOnce) {
    EXPECT_EQ(SaveGame::LoadInt("LevelCurrent", 1), 1);
    EXPECT_TRUE(SaveGame::LoadBool("settingMusic", true));
    EXPECT_FALSE(SaveGame::Exists("LevelCurrent"));
    ASSERT_TRUE(SaveGame::SaveInt("LevelCurrent", 4));
    ASSERT_TRUE(SaveGame::SaveInt("CurrencyCurrent", -12));
    ASSERT_TRUE(SaveGame::SaveBool("settingSound", false));
    Reopen();  // no flush: every save is already on disk
    EXPECT_EQ(SaveGame::LoadInt("LevelCurrent", 1), 4);
    EXPECT_EQ(SaveGame::LoadInt("CurrencyCurrent"), -12);
    EXPECT_FALSE(SaveGame::LoadBool("settingSound", true));
    // The default 9 can be neither false nor true turned into a number, so getting it back proves
    // that the stored truth value was not converted.
    EXPECT_EQ(SaveGame::LoadInt("settingSound", 9), 9);  // a truth value is no integer
    EXPECT_TRUE(SaveGame::LoadBool("LevelCurrent", true));
    EXPECT_TRUE(SaveGame::Exists("settingSound"));

    ASSERT_TRUE(SaveGame::Delete("CurrencyCurrent"));
    Reopen();
    EXPECT_FALSE(SaveGame::Exists("CurrencyCurrent"));
    EXPECT_EQ(SaveGame::LoadInt("LevelCurrent"), 4);
    // Unlike PlayerPrefs::DeleteAll, this reaches the file without a separate save, as the reopen
    // below shows.
    ASSERT_TRUE(SaveGame::DeleteAll());
    Reopen();
    EXPECT_FALSE(SaveGame::Exists("LevelCurrent"));
    EXPECT_FALSE(PlayerPrefs::HasKey("LevelCurrent"));  // the two stores are separate files
}

TEST_F(Stores, DamagedStoresAreMovedAsideAndAFreshStoreWorks) {
    // One way of spoiling a closed database file. The function gets the path of the file and
    // replaces its content on disk.
    struct Case {
        const char* name;
        std::function<void(const std::filesystem::path& db)> spoil;
    };
    const Case cases[] = {
        {"garbage bytes",
         [](const std::filesystem::path& db) {
             // A fixed pattern, the same in every run: 7919 leaves 138 when divided by 251, so the
             // bytes start 0, 138, 25. The file therefore lacks SQLite's header text.
             std::string junk(5000, '\0');
             for (size_t i = 0; i < junk.size(); ++i) junk[i] = static_cast<char>((i * 7919) % 251);
             ASSERT_TRUE(WriteAllTextAtomic(db, junk));
         }},
        {"garbage with a stray journal",
         [](const std::filesystem::path& db) {
             // A real header has a nul byte after "SQLite format 3", where this has a space, and
             // the whole file is shorter than the 100-byte header. The journal beside it bears a
             // name SQLite looks for when it opens the database, so it must not get in the way of
             // the fresh store.
             ASSERT_TRUE(WriteAllTextAtomic(db, "SQLite format 3 but not really"));
             ASSERT_TRUE(WriteAllTextAtomic(db.string() + "-journal", std::string(2048, '\x5a')));
         }},
        {"damaged pages",
         [](const std::filesystem::path& db) {
             std::string bytes;
             ASSERT_TRUE(ReadAllText(db, bytes));
             // 512 bytes is SQLite's smallest page size, so this makes sure that there is real
             // page content to damage.
             ASSERT_GT(bytes.size(), 512u);
             // The first 100 bytes are SQLite's file header and stay intact, so the file still
             // looks like a database. The damage, at bytes 100, 103, 106 and so on, lies in the
             // pages behind it.
             for (size_t i = 100; i < bytes.size(); i += 3) bytes[i] = '\xff';
             ASSERT_TRUE(WriteAllTextAtomic(db, bytes));
         }}};
    for (const Case& c : cases) {
        // Each kind of damage is tried on each store in a folder of its own, so copies moved aside
        // in one pass are not counted in the next. The std::string loop variable lets the name be
        // compared and joined to other text.
        for (const std::string file : {"prefs.db", "savegame.db"}) {
            SCOPED_TRACE(std::string(c.name) + " in " + file);
            test::TempFolder folder;
            UseFolder(folder.Path());
            PlayerPrefs::SetInt("old", 1);
            ASSERT_TRUE(PlayerPrefs::Save());
            ASSERT_TRUE(SaveGame::SaveInt("old", 1));
            // Both stores let go of their files before the damage is done, so the next access has
            // to open the spoiled file.
            Reopen();
            auto db = folder.Path() / file;
            c.spoil(db);

            LogCapture log;
            bool prefs = file == "prefs.db";
            // This first access opens the store and so triggers the recovery. The old value is
            // gone from the fresh store, although its file is kept under the new name.
            EXPECT_FALSE(prefs ? PlayerPrefs::HasKey("old") : SaveGame::Exists("old"));
            EXPECT_TRUE(log.Contains(LogType::Error, "moved it aside")) << (log.Entries().empty() ? "" : log.Entries()[0].text);
            size_t kept = 0;
            for (auto& e : std::filesystem::directory_iterator(folder.Path()))
                if (e.path().filename().string().rfind(file + ".corrupt-", 0) == 0 &&
                    e.path().filename().string().find("-journal") == std::string::npos)
                    ++kept;
            EXPECT_EQ(kept, 1u);
            if (prefs) {
                PlayerPrefs::SetInt("new", 2);
                EXPECT_TRUE(PlayerPrefs::Save());
            } else {
                EXPECT_TRUE(SaveGame::SaveInt("new", 2));
            }
            Reopen();
            EXPECT_EQ(prefs ? PlayerPrefs::GetInt("new") : SaveGame::LoadInt("new"), 2);
            EXPECT_EQ(prefs ? SaveGame::LoadInt("old") : PlayerPrefs::GetInt("old"), 1);  // the other store is untouched
            // The log covers the whole pass, so this also shows that saving to the fresh store,
            // reopening it and reading the other store caused no further error.
            EXPECT_EQ(log.Count(LogType::Error), 1u);
            // The stores leave the pass's folder here, before its TempFolder is destroyed at the
            // end of the loop body.
            UseFolder(mTmp.Path());
        }
    }
}

namespace {

// Returns the whole file unaltered, or an empty string when it cannot be opened. Binary mode and
// stream buffer iterators keep whitespace and nul bytes, so two results can be compared for an
// exact match.
std::string Bytes(const std::filesystem::path& p) {
    std::string bytes;
    std::ifstream f(p, std::ios::binary);
    bytes.assign(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
    return bytes;
}

// Builds a database with plain SQLite, so that it carries what the given SQL puts there and
// nothing a store would add. It returns void because the ASSERT macros require that.
void MakeDatabase(const std::filesystem::path& file, const char* sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    sqlite3_close(db);
}

}  // namespace

// A file that is not ours is never written, moved or replaced: the store says what it found.
TEST_F(Stores, FilesThatAreNotOursAreLeftAsTheyAre) {
    // This lies beside, not within, the folder each case uses as its data folder. It belongs to
    // mTmp, so link targets outlive the separate cases.
    const std::filesystem::path outside = mTmp.Path() / "outside";
    std::filesystem::create_directory(outside);
    // What to put in the place of savegame.db, and the phrase that the reported problem must
    // contain.
    struct Case {
        const char* name;
        std::function<void(const std::filesystem::path& db)> place;
        const char* found;
    };
    const Case cases[] = {
        {"another program's database",
         [](const std::filesystem::path& db) { MakeDatabase(db, "CREATE TABLE users(name TEXT); INSERT INTO users VALUES('ann')"); },
         "holds another program's database"},
        {"another program's database with a table of our name",
         [](const std::filesystem::path& db) {
             // A table named kv is not enough to be taken for a store: the file carries an
             // application id of another kind. A kv table with no id set is accepted, as a later
             // test shows.
             MakeDatabase(db, "PRAGMA application_id=7; CREATE TABLE kv(key TEXT PRIMARY KEY, kind INTEGER, value)");
         },
         "holds another program's database"},
        {"a folder", [](const std::filesystem::path& db) { std::filesystem::create_directory(db); }, "is not a file"},
        {"a link to a store outside the folder",
         [&](const std::filesystem::path& db) {
             // The target has the layout of a real store, so its place outside the data folder is
             // the one reason left to refuse it.
             MakeDatabase(outside / "elsewhere.db", "CREATE TABLE kv(key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value) WITHOUT ROWID");
             std::filesystem::create_symlink(outside / "elsewhere.db", db);
         },
         "outside the data folder"},
        {"a dangling link outside the folder",
         [&](const std::filesystem::path& db) { std::filesystem::create_symlink(outside / "missing.db", db); },
         "outside the data folder"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::TempFolder folder;
        UseFolder(folder.Path());
        const std::filesystem::path db = folder.Path() / "savegame.db";
        c.place(db);
        // Describes what stands at the path in a form that can be compared. The link test comes
        // first and uses symlink_status, which does not follow links; for a link the result joins
        // its target path and the bytes of elsewhere.db, so a write through the link would show.
        auto snapshot = [&] {
            std::error_code ec;
            return std::filesystem::is_symlink(std::filesystem::symlink_status(db))
                       ? "link " + std::filesystem::read_symlink(db).string() + " " + Bytes(outside / "elsewhere.db")
                       : (std::filesystem::is_directory(db) ? std::string("folder") : Bytes(db));
        };
        const std::string before = snapshot();
        // The second run meets what the first one left, so it would notice if a refusal had
        // changed the file or claimed it.
        for (int run = 0; run < 2; ++run) {
            LogCapture log;
            std::string problem;
            EXPECT_FALSE(SaveGame::Open(problem));
            EXPECT_NE(problem.find(c.found), std::string::npos) << problem;
            EXPECT_NE(problem.find("left as it is"), std::string::npos) << problem;
            EXPECT_EQ(SaveGame::LoadInt("LevelCurrent", 1), 1);
            // False means that the value did not reach the disk, not that it was lost: the next
            // load returns 4.
            EXPECT_FALSE(SaveGame::SaveInt("LevelCurrent", 4));
            EXPECT_EQ(SaveGame::LoadInt("LevelCurrent", 1), 4);  // kept in memory for the run
            EXPECT_FALSE(SaveGame::Flush());
            // Open, save and flush all fail in this run, but the cause is logged once.
            EXPECT_EQ(log.Count(LogType::Error), 1u);
            Reopen();
        }
        EXPECT_EQ(snapshot(), before);
        // One entry means that no journal, fresh database or moved copy appeared beside the
        // original.
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.Path()), {}), 1);
        // Opening a dangling link for writing could have created its target, so its absence is
        // checked separately.
        EXPECT_FALSE(std::filesystem::exists(outside / "missing.db"));
        UseFolder(mTmp.Path());
    }
}

// Unreadable for lack of permission is not damaged: the file is left alone (checked as a user without
// rights, also when the tests run as root).
TEST_F(Stores, AnUnreadableStoreIsNeverMovedOrReplaced) {
    const std::filesystem::path folder = mTmp.Path() / "data";
    std::filesystem::create_directory(folder);
    UseFolder(folder);
    ASSERT_TRUE(SaveGame::SaveInt("LevelCurrent", 3));
    // Closes the database before the fork. An SQLite connection must not be carried into a child
    // process, and the child has to open the file itself to meet the missing permission.
    Reopen();
    const std::filesystem::path db = folder / "savegame.db";
    const std::string before = Bytes(db);
    ASSERT_EQ(::chmod(db.c_str(), 0), 0);
    const bool root = ::geteuid() == 0;
    // Root ignores file modes, so the child will switch to id 65534. That user is given both
    // folders, which mkdtemp makes private to their owner; it can then reach the file and could
    // rename it, so a file left in place is the store's own doing.
    if (root) {
        ASSERT_EQ(::chown(folder.c_str(), 65534, 65534), 0);
        ASSERT_EQ(::chown(mTmp.Path().c_str(), 65534, 65534), 0);
    }
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        Debug::SetEchoToStderr(false);
        // The group is changed first, because after setuid the process no longer has the right to
        // do so. The exit code tells the parent what happened: 10 means the switch failed, 11 that
        // the store opened, 12 that a save claimed success, 13 that the message was a different
        // one, and 0 that all went as expected. Leaving through _exit skips exit handlers and the
        // test framework's state copied by the fork.
        if (root && (::setgid(65534) != 0 || ::setuid(65534) != 0)) ::_exit(10);
        std::string problem;
        bool opened = SaveGame::Open(problem);
        bool saved = SaveGame::SaveInt("LevelCurrent", 5);
        ::_exit(opened ? 11 : saved ? 12 : problem.find("cannot be read") == std::string::npos ? 13 : 0);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    // The mode is restored before the bytes are compared, because a parent that is not root could
    // not read the file either.
    ASSERT_EQ(::chmod(db.c_str(), 0600), 0);
    EXPECT_EQ(Bytes(db), before);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder), {}), 1);
    Reopen();
    EXPECT_EQ(SaveGame::LoadInt("LevelCurrent", 1), 3);
}

// A store written before stores were marked, a link inside the folder and an empty file are ours.
TEST_F(Stores, UnmarkedStoresAndLinksInsideTheFolderAreUsed) {
    // The table is made without an application id. It has the layout of a store, so it is adopted
    // with its value 4 kept.
    MakeDatabase(mTmp.Path() / "savegame.db",
                 "CREATE TABLE kv(key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value) WITHOUT ROWID;"
                 "INSERT INTO kv VALUES('LevelCurrent', 1, 4)");
    EXPECT_EQ(SaveGame::LoadInt("LevelCurrent", 1), 4);
    ASSERT_TRUE(SaveGame::SaveInt("CurrencyCurrent", 9));
    Reopen();
    // SQLite keeps the application id as four big-endian bytes at offset 68 of the file header.
    // The raw file is read after Reopen, when the store's save has been written.
    const std::string header = Bytes(mTmp.Path() / "savegame.db").substr(68, 4);
    EXPECT_EQ(header, "DIGR");  // marked as ours from now on
    EXPECT_EQ(SaveGame::LoadInt("CurrencyCurrent"), 9);

    std::filesystem::create_directory(mTmp.Path() / "real");
    // SQLite takes a file of length zero for a new, empty database.
    ASSERT_TRUE(WriteAllTextAtomic(mTmp.Path() / "real" / "prefs.db", ""));
    // A relative target is resolved from the folder that holds the link, so this leads to
    // real/prefs.db inside the data folder. After the save the link must still be a link, which
    // replacing the file by renaming would have broken.
    std::filesystem::create_symlink("real/prefs.db", mTmp.Path() / "prefs.db");
    PlayerPrefs::SetInt("a", 1);
    ASSERT_TRUE(PlayerPrefs::Save());
    Reopen();
    EXPECT_EQ(PlayerPrefs::GetInt("a"), 1);
    EXPECT_TRUE(std::filesystem::is_symlink(mTmp.Path() / "prefs.db"));
}

TEST_F(Stores, UnusableFolderKeepsValuesInMemoryForTheRun) {
    // A plain file stands where a parent folder would be needed, so the data folder cannot be
    // created, not even by root.
    ASSERT_TRUE(WriteAllTextAtomic(mTmp.Path() / "plain", "x"));
    LogCapture log;
    UseFolder(mTmp.Path() / "plain" / "data");
    PlayerPrefs::SetInt("a", 5);
    EXPECT_EQ(PlayerPrefs::GetInt("a"), 5);
    EXPECT_FALSE(PlayerPrefs::Save());
    EXPECT_FALSE(SaveGame::SaveInt("b", 6));
    EXPECT_FALSE(SaveGame::SaveInt("b", 7));
    EXPECT_EQ(SaveGame::LoadInt("b"), 7);
    EXPECT_TRUE(log.Contains(LogType::Error, "PlayerPrefs: cannot use the database"));
    EXPECT_TRUE(log.Contains(LogType::Error, "SaveGame: cannot use the database"));
    EXPECT_TRUE(log.Contains(LogType::Error, "kept in memory"));
    EXPECT_EQ(log.Count(LogType::Error), 3u);  // folder, then one line per store, not one per save
}

// Four threads share one store, but each has its own key, so a value read straight after it was
// set must be the thread's own. The saves at i = 0, 50, 100 and 150 take place while other threads
// are changing their values.
TEST_F(Stores, ConcurrentUseFromThreads) {
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([t] {
            for (int i = 0; i < 200; ++i) {
                std::string key = Numbered("t", t);
                PlayerPrefs::SetInt(key, i);
                EXPECT_EQ(PlayerPrefs::GetInt(key), i);
                if (i % 50 == 0) PlayerPrefs::Save();
            }
        });
    }
    for (auto& th : threads) th.join();
    // The values set after the last save inside the loops are still pending, so this one is needed
    // for 199 to reach the file.
    ASSERT_TRUE(PlayerPrefs::Save());
    Reopen();
    for (int t = 0; t < 4; ++t) EXPECT_EQ(PlayerPrefs::GetInt(Numbered("t", t)), 199);
}

namespace {

// Runs `body(i)` for i = 1, 2, ... in a child process, which writes i to `ack` after each one returns.
// The child is killed at a random moment; returns the last acknowledged i.
int64_t RunAndKill(std::mt19937& rng, const std::function<void(int64_t)>& body) {
    int fds[2];
    if (::pipe(fds) != 0) return -1;
    pid_t child = ::fork();
    if (child == 0) {
        ::close(fds[0]);
        Debug::SetEchoToStderr(false);
        // The loop has no normal end: the child stops when it is killed or when the pipe fails. It
        // never returns into the copied test.
        for (int64_t i = 1;; ++i) {
            body(i);
            // The number is sent after the body has returned, so an acknowledged i means that its
            // saves were complete. A pipe write this small is atomic, so the parent never sees
            // half a number.
            if (::write(fds[1], &i, sizeof i) != sizeof i) ::_exit(1);
        }
    }
    ::close(fds[1]);
    // The delay is between 2 and 40 milliseconds, so the kill may hit the opening of the store, a
    // write, or the gap between two saves.
    std::this_thread::sleep_for(std::chrono::microseconds(std::uniform_int_distribution<int>(2000, 40000)(rng)));
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    // The child is gone, but the pipe still holds its numbers. Reading ends at end of file because
    // both write ends are closed, the parent's own included. Zero means that the kill came before
    // the first acknowledgement.
    int64_t last = 0, value = 0;
    while (::read(fds[0], &value, sizeof value) == sizeof value) last = value;
    ::close(fds[0]);
    return last;
}

}  // namespace

// A process killed in the middle of a save leaves the previous or the new value, never a broken store.
TEST_F(Stores, SavesSurviveAProcessKilledMidWrite) {
    // The fixed seed repeats the same delays in each run, though where the child is at that moment
    // still depends on scheduling.
    std::mt19937 rng(12345);
    LogCapture log;
    for (int round = 0; round < 12; ++round) {
        SCOPED_TRACE(round);
        // No database may be open in the parent when RunAndKill forks; the child then opens its
        // own connection.
        Reopen();
        int64_t acked = RunAndKill(rng, [](int64_t i) {
            SaveGame::SaveInt("LevelCurrent", static_cast<int>(i));
            SaveGame::SaveBool("settingMusic", i % 2 == 0);
        });
        Reopen();
        int level = SaveGame::LoadInt("LevelCurrent", 0);
        // The child may die after the save and before the acknowledgement, so after 7 acknowledged
        // rounds both 7 and 8 are right.
        EXPECT_TRUE(level == acked || level == acked + 1) << level << " after " << acked;
        // The two saves are separate transactions here. With level 7 and 7 acknowledged, round 7
        // finished and round 8 saved nothing yet, so the flag must be false. With level 8 the flag
        // may belong to either round, so it is not checked.
        if (level == acked && acked > 0) {
            EXPECT_EQ(SaveGame::LoadBool("settingMusic", false), level % 2 == 0);
        }
        // Emptying the store makes the next part start from 0, the value expected when the child
        // is killed before its first save.
        ASSERT_TRUE(SaveGame::DeleteAll());

        // The saves of a frame are written when it ends, together.
        Reopen();
        acked = RunAndKill(rng, [](int64_t i) {
            SetFrameRunning(true);
            SaveGame::SaveInt("LevelCurrent", static_cast<int>(i));
            SaveGame::SaveInt("CurrencyCurrent", static_cast<int>(-i));
            SetFrameRunning(false);
            RunFrameHooks(FrameHookPoint::AfterFrame, 0.02f);
        });
        Reopen();
        level = SaveGame::LoadInt("LevelCurrent", 0);
        EXPECT_TRUE(level == acked || level == acked + 1) << level << " after " << acked;
        // One transaction holds both keys, so they must match even in a round that was not
        // acknowledged: level 8 requires -8. If nothing was written, both are 0.
        EXPECT_EQ(SaveGame::LoadInt("CurrencyCurrent", 0), -level);
        ASSERT_TRUE(SaveGame::DeleteAll());

        // Several keys saved together land together.
        Reopen();
        acked = RunAndKill(rng, [](int64_t i) {
            PlayerPrefs::SetInt("a", static_cast<int>(i));
            PlayerPrefs::SetInt("b", static_cast<int>(-i));
            // The length runs from 500 to 799 and depends on i, so the text can be matched to its
            // round: for i = 301 it is 501. The changing size also varies how much each save has
            // to write.
            PlayerPrefs::SetString("s", std::string(static_cast<size_t>(500 + i % 300), 'p'));
            PlayerPrefs::Save();
        });
        Reopen();
        int a = PlayerPrefs::GetInt("a", 0);
        EXPECT_TRUE(a == acked || a == acked + 1) << a << " after " << acked;
        EXPECT_EQ(PlayerPrefs::GetInt("b", 0), -a);
        // If no save was completed the text is missing and its size is 0, not 500, so there is
        // nothing to compare.
        if (a > 0) {
            EXPECT_EQ(PlayerPrefs::GetString("s").size(), static_cast<size_t>(500 + a % 300));
        }
        PlayerPrefs::DeleteAll();
        ASSERT_TRUE(PlayerPrefs::Save());
    }
    // Recovery after a kill has to be silent: an interrupted write is not damage and must not
    // cause a store to be moved aside. Messages logged in the children are not counted, because
    // they stay in the child's memory.
    EXPECT_EQ(log.Count(LogType::Error), 0u);
    EXPECT_TRUE(CorruptCopies("prefs.db").empty());
    EXPECT_TRUE(CorruptCopies("savegame.db").empty());
}

// Pending preference changes are written by the handler run at a normal program exit.
TEST_F(Stores, PendingPreferencesAreSavedAtExit) {
    // The parent has not used PlayerPrefs since the reset in SetUp, so its read below opens the
    // file after the child has finished with it.
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        PlayerPrefs::SetString("quit", "saved at exit");
        // std::exit runs the exit handlers, which _exit would skip. It does not destroy the
        // fixture object, so the child leaves the temporary folder in place for the parent.
        std::exit(0);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(PlayerPrefs::GetString("quit"), "saved at exit");
}
