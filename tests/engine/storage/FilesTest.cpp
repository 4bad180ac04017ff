/*
 * Checks whole-file reads and writes, deletion, folder creation and the resolving of names inside
 * the data folder, all on real temporary folders. Writes put the new content in place by a rename,
 * so tests count folder entries to find leftovers and kill a writing process to look for partial
 * content. The data folder tests change a process-wide path, and one also an environment variable;
 * they put these back at the end.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <random>
#include <thread>

#include "engine/base/Log.h"
#include "engine/storage/DataFolder.h"
#include "engine/storage/Files.h"
#include "tests/engine/storage/TempFolder.h"

using namespace engine;

namespace {

// Counts direct entries only, without going into subfolders, so a leftover temporary file shows up
// as one too many.
size_t CountEntries(const std::filesystem::path& dir) {
    size_t n = 0;
    for ([[maybe_unused]] auto& e : std::filesystem::directory_iterator(dir)) ++n;
    return n;
}

}  // namespace

TEST(Files, AtomicReplaceRoundTripsAndLeavesNoTemporaryFiles) {
    test::TempFolder tmp;
    auto file = tmp.Path() / "a.txt";
    ASSERT_TRUE(WriteAllTextAtomic(file, "first"));
    // The explicit length of 8 keeps the embedded zero byte; without it the string would end after
    // "sec".
    ASSERT_TRUE(WriteAllTextAtomic(file, std::string("sec\0ond\n", 8)));
    std::string text;
    ASSERT_TRUE(ReadAllText(file, text));
    EXPECT_EQ(text, std::string("sec\0ond\n", 8));

    std::vector<unsigned char> bytes{0, 1, 254, 255};
    ASSERT_TRUE(WriteAllBytesAtomic(tmp.Path() / "b.bin", bytes));
    std::vector<unsigned char> back;
    ASSERT_TRUE(ReadAllBytes(tmp.Path() / "b.bin", back));
    EXPECT_EQ(back, bytes);

    // Empty content is valid: the file stays and reads back as an empty string.
    ASSERT_TRUE(WriteAllTextAtomic(file, ""));
    ASSERT_TRUE(ReadAllText(file, text));
    EXPECT_EQ(text, "");
    // Three writes to a.txt and one to b.bin must leave exactly the two targets.
    EXPECT_EQ(CountEntries(tmp.Path()), 2u);
}

TEST(Files, FailuresAreLoggedAndLeaveOutputUntouched) {
    test::TempFolder tmp;
    LogCapture log;
    std::string text = "keep";
    EXPECT_FALSE(ReadAllText(tmp.Path() / "missing.txt", text));
    EXPECT_FALSE(ReadAllText(tmp.Path(), text));  // a folder is not a file
    EXPECT_EQ(text, "keep");
    // Missing parent folders are not created by a write.
    EXPECT_FALSE(WriteAllTextAtomic(tmp.Path() / "no" / "such" / "dir.txt", "x"));
    EXPECT_FALSE(WriteAllTextAtomic(tmp.Path(), "x"));  // the target is a folder: rename fails
    // Two failed reads and two failed writes, one error each.
    EXPECT_EQ(log.Count(LogType::Error), 4u);
    EXPECT_TRUE(log.Contains(LogType::Error, "missing.txt"));
    EXPECT_EQ(CountEntries(tmp.Path()), 0u);  // the failed write left no temporary file
}

TEST(Files, DeleteExistsAndCreateDirectories) {
    test::TempFolder tmp;
    auto dir = tmp.Path() / "x" / "y";
    ASSERT_TRUE(CreateDirectories(dir));
    // A folder that already exists counts as success, so callers need no check first.
    EXPECT_TRUE(CreateDirectories(dir));
    // True for files only; a folder of that name does not count.
    EXPECT_FALSE(FileExists(dir));
    auto file = dir / "f";
    ASSERT_TRUE(WriteAllTextAtomic(file, "1"));
    EXPECT_TRUE(FileExists(file));
    EXPECT_TRUE(DeleteFile(file));
    EXPECT_FALSE(FileExists(file));
    EXPECT_TRUE(DeleteFile(file));  // already gone

    LogCapture log;
    EXPECT_FALSE(DeleteFile(dir));  // folders are not deleted by this
    EXPECT_TRUE(std::filesystem::is_directory(dir));
    ASSERT_TRUE(WriteAllTextAtomic(tmp.Path() / "plain", "1"));
    // A regular file stands where a parent folder would be needed.
    EXPECT_FALSE(CreateDirectories(tmp.Path() / "plain" / "sub"));
    EXPECT_EQ(log.Count(LogType::Error), 2u);
}

// A writer killed at any moment leaves either the old or the new whole content.
TEST(Files, AtomicReplaceSurvivesKill) {
    test::TempFolder tmp;
    auto file = tmp.Path() / "state.txt";
    // Each version is one repeated letter, 20000 to 20006 long: i = 27 gives 20006 times 'b'. A
    // cut file is too short and a mix of two versions contains a second letter.
    auto content = [](int i) { return std::string(20000 + i % 7, static_cast<char>('a' + i % 26)); };
    ASSERT_TRUE(WriteAllTextAtomic(file, content(0)));
    std::mt19937 rng(7);
    for (int round = 0; round < 15; ++round) {
        pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // The child loops until it is killed, so it never returns into the test code.
            Debug::SetEchoToStderr(false);
            for (int i = 1;; ++i) WriteAllTextAtomic(file, content(i));
        }
        // The wait of 0.2 to 8 ms moves the kill to different points of the write. The fixed seed
        // keeps the sequence of delays repeatable.
        std::this_thread::sleep_for(std::chrono::microseconds(std::uniform_int_distribution<int>(200, 8000)(rng)));
        ::kill(child, SIGKILL);
        // Waiting for the child makes sure that the writer is gone before the file is read.
        int status = 0;
        ::waitpid(child, &status, 0);
        std::string text;
        ASSERT_TRUE(ReadAllText(file, text));
        ASSERT_GE(text.size(), 20000u) << "truncated content in round " << round;
        ASSERT_LT(text.size(), 20007u);
        EXPECT_EQ(text.find_first_not_of(text[0]), std::string::npos) << "mixed content in round " << round;
    }
}

TEST(DataFolder, ResolveRefusesNamesThatLeaveTheFolder) {
    test::TempFolder tmp;
    DataFolder::SetPath(tmp.Path());
    // Refused are empty names, absolute paths, empty, "." and ".." parts, backslashes, drive
    // prefixes and control characters. "a/.." is refused too, although it would end up in the
    // folder itself.
    const std::string_view bad[] = {"",       "/etc/passwd", "..",         "../x",      "a/../../x", "a/..",
                                    ".",      "./a",         "a//b",       "a/",        "a\\b",      "..\\x",
                                    "C:x",    "c:/x",        "a\nb",       "\x7f",      "ab\tc"};
    for (std::string_view name : bad) {
        LogCapture log;
        // The marker shows that a refusal leaves the output path alone.
        std::filesystem::path out = "untouched";
        EXPECT_FALSE(DataFolder::Resolve(name, out)) << name;
        EXPECT_EQ(out, "untouched");
        EXPECT_TRUE(log.Contains(LogType::Error, "refused file name")) << name;
    }
    {
        LogCapture log;
        std::filesystem::path out;
        // The length of 3 keeps the zero byte in the name, and the log must show it escaped.
        EXPECT_FALSE(DataFolder::Resolve(std::string_view("a\0b", 3), out));
        EXPECT_TRUE(log.Contains("a\\x00b"));
    }
    // Dots count only when they make up a whole part, and a drive prefix needs a letter, so "..a"
    // and "1:2" pass.
    for (std::string_view name : {"prefs.db", "saves/slot 1.sav", "..a", "a..", "~x", ".hidden", "1:2"}) {
        std::filesystem::path out;
        EXPECT_TRUE(DataFolder::Resolve(name, out)) << name;
        EXPECT_EQ(out, tmp.Path() / std::string(name));
    }
    DataFolder::SetPath({});
}

TEST(DataFolder, DefaultFollowsEnvironmentAndPathIsCreated) {
    test::TempFolder tmp;
    const char* oldXdg = std::getenv("XDG_DATA_HOME");
    // A copy is needed because setenv may invalidate the pointer from getenv. After that, oldXdg
    // serves only to tell unset from set.
    std::string savedXdg = oldXdg ? oldXdg : "";
    ::setenv("XDG_DATA_HOME", tmp.Path().c_str(), 1);
    EXPECT_EQ(DataFolder::DefaultPath(), tmp.Path() / "digger");
    ::setenv("XDG_DATA_HOME", "relative/ignored", 1);
    const char* home = std::getenv("HOME");
    // A relative XDG_DATA_HOME is ignored and HOME is used, which can be checked only if HOME is
    // an absolute path.
    if (home && home[0] == '/') {
        EXPECT_EQ(DataFolder::DefaultPath(), std::filesystem::path(home) / ".local/share/digger");
    }
    if (oldXdg)
        ::setenv("XDG_DATA_HOME", savedXdg.c_str(), 1);
    else
        ::unsetenv("XDG_DATA_HOME");

    DataFolder::SetPath(tmp.Path() / "data" / "deep");
    // By the time Path returns, the folder and its missing parent exist.
    EXPECT_EQ(DataFolder::Path(), tmp.Path() / "data" / "deep");
    EXPECT_TRUE(std::filesystem::is_directory(tmp.Path() / "data" / "deep"));

    // A folder that cannot exist is reported once, not on every use.
    ASSERT_TRUE(WriteAllTextAtomic(tmp.Path() / "file", "x"));
    LogCapture log;
    DataFolder::SetPath(tmp.Path() / "file" / "sub");
    DataFolder::Path();
    DataFolder::Path();
    EXPECT_EQ(log.Count(LogType::Error), 1u);
    // Clears the path so that later tests do not use this temporary folder.
    DataFolder::SetPath({});
}
