// Runs the built digger program end to end, each case in a fresh data folder.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sqlite3.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "tests/support/Numbered.h"

#ifndef DIGGER_EXE
#error "DIGGER_EXE must name the digger program"
#endif

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

struct Result {
    int code = -1;
    std::string out;
    std::string err;
};

std::string Quote(const std::string& s) {
    std::string q = "'";
    for (char c : s) {
        if (c == '\'') q += "'\\''";
        else q += c;
    }
    return q + "'";
}

std::string ReadFile(const fs::path& p) {
    std::ifstream f(p);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

// In a forked child: becomes the digger program with these arguments.
[[noreturn]] void ExecDigger(const std::vector<std::string>& args) {
    std::vector<char*> argv{const_cast<char*>(DIGGER_EXE)};
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    ::execv(DIGGER_EXE, argv.data());
    ::_exit(127);
}

class PlayTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string tmpl = (fs::temp_directory_path() / "digger-e2e-XXXXXX").string();
        char* made = ::mkdtemp(tmpl.data());
        ASSERT_NE(made, nullptr);
        mRoot = made;
        mData = mRoot / "data";
    }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(mRoot, ec);
    }

    Result Run(const std::vector<std::string>& args) {
        std::string cmd = Quote(DIGGER_EXE);
        for (const std::string& a : args) cmd.append(" ").append(Quote(a));
        const fs::path out = mRoot / "out.txt", err = mRoot / "err.txt";
        cmd.append(" >").append(Quote(out.string())).append(" 2>").append(Quote(err.string()));
        Result r;
        int status = std::system(cmd.c_str());
        r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        r.out = ReadFile(out);
        r.err = ReadFile(err);
        return r;
    }
    // The program with no file allowed to grow past `maxFileBytes`, as on a full disk (a write past the
    // limit fails with an error; the program is not killed). Its output comes through pipes, which the
    // limit does not touch.
    Result RunOnFullDisk(long maxFileBytes, const std::vector<std::string>& args) {
        int out[2], err[2];
        if (::pipe(out) != 0 || ::pipe(err) != 0) return {};
        pid_t child = ::fork();
        if (child == 0) {
            ::dup2(out[1], 1);
            ::dup2(err[1], 2);
            ::close(out[0]);
            ::close(err[0]);
            ::signal(SIGXFSZ, SIG_IGN);
            rlimit limit{static_cast<rlim_t>(maxFileBytes), static_cast<rlim_t>(maxFileBytes)};
            ::setrlimit(RLIMIT_FSIZE, &limit);
            ExecDigger(args);
        }
        ::close(out[1]);
        ::close(err[1]);
        Result r;
        auto drain = [](int fd, std::string& text) {
            char buf[4096];
            ssize_t n;
            while ((n = ::read(fd, buf, sizeof buf)) > 0) text.append(buf, static_cast<size_t>(n));
            ::close(fd);
        };
        std::thread errReader(drain, err[0], std::ref(r.err));
        drain(out[0], r.out);
        errReader.join();
        int status = 0;
        ::waitpid(child, &status, 0);
        r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        return r;
    }
    // A run in this case's data folder with its trace in `trace` (read back with Trace()).
    Result Play(std::vector<std::string> args) {
        args.insert(args.begin(), {"play", "--data", mData.string(), "--trace", TracePath().string()});
        return Run(args);
    }
    fs::path TracePath() const { return mRoot / "trace.jsonl"; }
    std::vector<json> Trace(const std::string& type) const {
        std::vector<json> out;
        std::ifstream f(TracePath());
        std::string line;
        while (std::getline(f, line)) {
            json j = json::parse(line);
            if (j.at("type") == type) out.push_back(j);
        }
        return out;
    }
    std::vector<json> Rounds() const {
        std::vector<json> out;
        for (const json& j : Trace("round")) out.push_back(j.at("report"));
        return out;
    }
    size_t CountEvents(const std::string& name) const {
        size_t n = 0;
        for (const json& j : Trace("event")) n += j.at("event") == name ? 1 : 0;
        return n;
    }
    fs::path WriteFile(const std::string& name, const std::string& text) {
        fs::path p = mRoot / name;
        std::ofstream(p) << text;
        return p;
    }

    fs::path mRoot;
    fs::path mData;
};

TEST_F(PlayTest, FreshFolderWinsLevelOneAndTheNextRunStartsAtLevelTwo) {
    Result first = Play({});
    ASSERT_EQ(first.code, 0) << first.err;
    EXPECT_NE(first.out.find("round 1: level 1, won"), std::string::npos) << first.out;
    EXPECT_NE(first.out.find("next level    2"), std::string::npos) << first.out;
    auto rounds = Rounds();
    ASSERT_EQ(rounds.size(), 1u);
    EXPECT_EQ(rounds[0].at("result"), "won");
    EXPECT_NEAR(rounds[0].at("distance").get<float>(), 150.0f, 5.0f);
    EXPECT_EQ(rounds[0].at("hitPoints"), 5);
    EXPECT_GT(rounds[0].at("coinsCollected").get<int>(), 0);
    EXPECT_EQ(CountEvents("EVENT_POPUP_WIN"), 1u);
    // The HUD showed the coins the run collected.
    std::string lastCoinText;
    for (const json& j : Trace("hud"))
        if (j.at("field") == "txtCoin") lastCoinText = j.at("text");
    EXPECT_EQ(lastCoinText, std::to_string(rounds[0].at("coinsOwned").get<int>()));

    Result second = Play({"--max-frames", "300"});
    ASSERT_EQ(second.code, 0) << second.err;
    EXPECT_NE(second.out.find("round 1: level 2"), std::string::npos) << second.out;
    // Coins carry over from the first run.
    auto again = Rounds();
    ASSERT_EQ(again.size(), 1u);
    EXPECT_EQ(again[0].at("coinsOwned").get<int>() - again[0].at("coinsCollected").get<int>(),
              rounds[0].at("coinsOwned").get<int>());
}

TEST_F(PlayTest, ScriptedRunThatNeverLaunchesHasNoDistanceEvents) {
    // A press on the sling without a pull, then swipes: nothing launches the drill.
    fs::path script = WriteFile("noLaunch.txt",
                                "# tap the sling, then swipe\n"
                                "3.6s down 540 720\n"
                                "3.7s up 540 720\n"
                                "4.0s touch-begin 0 300 900\n"
                                "4.1s touch-move 0 400 900\n"
                                "4.2s touch-end 0 400 900\n");
    Result r = Play({"--input", script.string(), "--max-frames", "500"});
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_NE(r.out.find("level 1, unfinished"), std::string::npos) << r.out;
    EXPECT_EQ(CountEvents("EVENT_UPDATE_TEXT_DISTANCE"), 0u);
    EXPECT_EQ(CountEvents("EVENT_END_DRAG"), 0u);
    // The script did reach the sling: the press set the power display.
    EXPECT_GT(CountEvents("EVENT_UPDATE_TEXT_POWER"), 0u);
}

TEST_F(PlayTest, ScriptedLaunchDrivesTheDrill) {
    fs::path script = WriteFile("launch.txt",
                                "3.6s down 540 720\n"
                                "3.7s move 540 150\n"
                                "4.0s up 540 150\n");
    Result r = Play({"--input", script.string(), "--max-frames", "400"});
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(CountEvents("EVENT_END_DRAG"), 1u);
    EXPECT_GT(CountEvents("EVENT_UPDATE_TEXT_DISTANCE"), 0u);
}

TEST_F(PlayTest, LostRunShowsTheLosePopupAndReplayReloadsTheSameLevel) {
    // Without steering the drill runs under the falling stones of level 6.
    Result r = Play({"--level", "6", "--autopilot", "launch", "--rounds", "2"});
    ASSERT_EQ(r.code, 0) << r.err;
    auto rounds = Rounds();
    ASSERT_EQ(rounds.size(), 2u) << r.out;
    EXPECT_EQ(rounds[0].at("level"), 6);
    EXPECT_EQ(rounds[0].at("result"), "lost");
    EXPECT_EQ(rounds[0].at("hitPoints"), 0);
    EXPECT_EQ(rounds[1].at("level"), 6);
    std::vector<std::string> popups;
    for (const json& j : Trace("popup")) popups.push_back(j.at("popup"));
    ASSERT_FALSE(popups.empty());
    EXPECT_EQ(popups[0], "PopupLose");
    std::vector<std::string> scenes;
    for (const json& j : Trace("scene")) scenes.push_back(j.at("scene"));
    EXPECT_EQ(scenes, (std::vector<std::string>{"SceneSplash", "TunnelScene_Level_6", "TunnelScene_Level_6"}));
    EXPECT_NE(r.out.find("next level    6"), std::string::npos) << r.out;
}

TEST_F(PlayTest, ScriptedPressOnReplayReloadsTheLevel) {
    // Launch without dodging on level 6, then press the lose popup's button where it shows.
    fs::path script = WriteFile("replay.txt",
                                "3.6s down 540 720\n"
                                "3.7s move 540 150\n"
                                "4.0s up 540 150\n"
                                "17s down 540 710\n"
                                "17.1s up 540 710\n");
    Result r = Play({"--level", "6", "--input", script.string(), "--rounds", "2", "--max-frames", "1500"});
    ASSERT_EQ(r.code, 0) << r.err;
    auto rounds = Rounds();
    ASSERT_EQ(rounds.size(), 2u) << r.out;
    EXPECT_EQ(rounds[0].at("result"), "lost");
    EXPECT_EQ(rounds[1].at("level"), 6);
}

TEST_F(PlayTest, AfterLevelSixTheGameWrapsToLevelOne) {
    Result r = Play({"--level", "6"});
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_NE(r.out.find("round 1: level 6, won"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("next level    1"), std::string::npos) << r.out;
    Result next = Play({"--max-frames", "300"});
    ASSERT_EQ(next.code, 0) << next.err;
    EXPECT_NE(next.out.find("round 1: level 1"), std::string::npos) << next.out;
}

TEST_F(PlayTest, BadInputFailsClearlyAndKeepsTheSavedProgress) {
    // Saved progress at level 3 to begin with.
    ASSERT_EQ(Play({"--level", "3", "--max-frames", "1"}).code, 0);
    fs::path bad = WriteFile("bad.txt", "10 down 540 720\n20 jump 1 2\n");
    fs::path notAFolder = WriteFile("plain-file", "x");
    struct Case {
        std::vector<std::string> args;
        int code;
        std::string message;
    };
    const std::vector<Case> cases = {
        {{"play", "--data", mData.string(), "--bogus"}, 2, "unknown option '--bogus'"},
        {{"fly", "--data", mData.string()}, 2, "unknown command 'fly'"},
        {{"play", "--data", mData.string(), "--level", "7"}, 2, "--level wants a level from 1 to 6"},
        {{"play", "--data", mData.string(), "--frame-time", "abc"}, 2, "--frame-time wants seconds"},
        {{"play", "--data", mData.string(), "--input"}, 2, "option --input needs a value"},
        {{"play", "--data", mData.string(), "--level", "1", "--input", (mRoot / "missing.txt").string()}, 1,
         "cannot read the input script"},
        {{"play", "--data", mData.string(), "--level", "1", "--input", bad.string()}, 1, "line 2"},
        {{"play", "--data", notAFolder.string()}, 1, "is not a folder"},
    };
    for (const Case& c : cases) {
        Result r = Run(c.args);
        EXPECT_EQ(r.code, c.code) << c.args.back();
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
        EXPECT_EQ(r.out.find("digger run report"), std::string::npos);
    }
    Result after = Play({"--max-frames", "300"});
    EXPECT_NE(after.out.find("round 1: level 3"), std::string::npos) << after.out;
}

// A large script of garbage: the program names the first bad line, counts the rest, prints nothing raw
// and keeps its error output short.
TEST_F(PlayTest, ABinaryInputScriptIsRefusedBrieflyAndPrintably) {
    std::string junk;
    for (int i = 0; i < 20000; ++i) junk += std::string("\x1b[31m\0\x07 move\x9b\n", 14);
    fs::path script = WriteFile("junk.txt", junk);
    Result r = Run({"play", "--data", mData.string(), "--input", script.string()});
    EXPECT_EQ(r.code, 1);
    EXPECT_NE(r.err.find("line 1: "), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("(and 19999 more)"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("\\x1B[31m\\x00\\x07"), std::string::npos) << r.err;
    for (char c : {'\x1b', '\0', '\x07'}) EXPECT_EQ(r.err.find(c), std::string::npos) << int(c);
    EXPECT_LT(r.err.size(), 2000u);
}

// A drag forward, past the sling's rest position, shows 0 %: the power shown runs from 0 to 100 %.
TEST_F(PlayTest, SlingPowerShownStaysWithinNoneAndFull) {
    fs::path script = WriteFile("push.txt",
                                "3.6s down 540 720\n"
                                "3.7s move 540 1300\n"  // forward, away from the player
                                "3.8s move 540 1900\n"
                                "3.9s move 540 300\n"   // back
                                "4.0s move 540 1000\n"
                                "4.1s up 540 1000\n");
    Result r = Play({"--input", script.string(), "--max-frames", "260"});
    ASSERT_EQ(r.code, 0) << r.err;
    const std::vector<json> powers = Trace("event");
    size_t seen = 0;
    for (const json& j : powers) {
        if (j.at("event") != "EVENT_UPDATE_TEXT_POWER") continue;
        ++seen;
        EXPECT_GE(j.at("payload").get<float>(), 0.0f) << j.dump();
        EXPECT_LE(j.at("payload").get<float>(), 1.0f) << j.dump();
    }
    EXPECT_GT(seen, 5u);
    std::vector<std::string> texts;
    for (const json& j : Trace("hud"))
        if (j.at("field") == "txtPower") texts.push_back(j.at("text"));
    ASSERT_FALSE(texts.empty());
    for (const std::string& t : texts) {
        ASSERT_TRUE(!t.empty() && t.back() == '%') << t;
        const int percent = std::stoi(t.substr(0, t.size() - 1));
        EXPECT_TRUE(percent >= 0 && percent <= 100) << t;
    }
    EXPECT_NE(std::find(texts.begin(), texts.end(), "0%"), texts.end());
}

// How one level went, from its trace.
struct LevelRun {
    std::string result;
    int hitPoints = -1;
    int launches = 0;
    int coins = 0;
    std::string fuelAtEnd;  // the fuel gauge's text when the win or loss was raised
    // Bus events of the game itself, with their payloads, in order: the launch, hits, hit points, the
    // flash, the win and the loss. The per-frame displays (distance, progress, power) are left out.
    std::vector<std::string> events;
};

class LevelPlayTest : public PlayTest, public ::testing::WithParamInterface<int> {
protected:
    // These cases play many whole levels, each saving its coins as they come: their data folders go in
    // memory where the system has such a folder, so the runs do not wait on the disk.
    void SetUp() override {
        PlayTest::SetUp();
        std::error_code ec;
        if (fs::is_directory("/dev/shm", ec)) {
            std::string tmpl = "/dev/shm/digger-e2e-XXXXXX";
            if (char* made = ::mkdtemp(tmpl.data())) mDataRoot = made;
        }
        if (mDataRoot.empty()) mDataRoot = mRoot;
    }
    void TearDown() override {
        std::error_code ec;
        if (mDataRoot != mRoot) fs::remove_all(mDataRoot, ec);
        PlayTest::TearDown();
    }

    LevelRun PlayLevel(int level, int seed, const std::string& autopilot, const std::string& frameTime = "0.02") {
        const fs::path data = mDataRoot / ("data-" + std::to_string(++mRuns));
        Result r = Run({"play", "--data", data.string(), "--trace", TracePath().string(), "--level",
                        std::to_string(level), "--seed", std::to_string(seed), "--autopilot", autopilot,
                        "--frame-time", frameTime});
        EXPECT_EQ(r.code, 0) << r.err;
        LevelRun run;
        bool ended = false;
        std::ifstream f(TracePath());
        std::string line;
        while (std::getline(f, line)) {
            const json j = json::parse(line);
            if (j.at("type") == "round") {
                run.result = j.at("report").at("result");
                run.hitPoints = j.at("report").at("hitPoints");
                run.coins = j.at("report").at("coinsCollected");
            } else if (j.at("type") == "hud" && j.at("field") == "txtFuel" && !ended) {
                run.fuelAtEnd = j.at("text");
            } else if (j.at("type") == "event") {
                const std::string e = j.at("event");
                static const std::vector<std::string> game = {"EVENT_END_DRAG",     "EVENT_PLAYER_HIT",
                                                              "EVENT_UPDATE_UI_HP", "EVENT_FLICK_SCREEN",
                                                              "EVENT_POPUP_WIN",    "EVENT_POPUP_LOSE"};
                if (std::find(game.begin(), game.end(), e) == game.end()) continue;
                run.events.push_back(e + " " + j.at("payload").dump());
                run.launches += e == "EVENT_END_DRAG" ? 1 : 0;
                ended = ended || e == "EVENT_POPUP_WIN" || e == "EVENT_POPUP_LOSE";
            }
        }
        return run;
    }

    static constexpr int kSeeds[] = {1, 2, 3};
    fs::path mDataRoot;
    int mRuns = 0;
};

// The levels rise as a curve: level 1 is won by a drill that is only launched; from level 3 on such a
// drill loses (the loss comes with the last hit point, at 0), while the autopilot's steering wins every
// level with fuel to spare.
TEST_P(LevelPlayTest, LevelsRiseFromWonByALaunchToLostUnlessSteered) {
    const int level = GetParam();
    for (int seed : kSeeds) {
        SCOPED_TRACE("level " + std::to_string(level) + ", seed " + std::to_string(seed));
        LevelRun launched = PlayLevel(level, seed, "launch");
        EXPECT_EQ(launched.launches, 1);
        if (level == 1) {
            EXPECT_EQ(launched.result, "won");
        } else if (level >= 3) {
            EXPECT_EQ(launched.result, "lost");
            EXPECT_EQ(launched.hitPoints, 0);
            const auto lose = std::find(launched.events.begin(), launched.events.end(), "EVENT_POPUP_LOSE null");
            ASSERT_NE(lose, launched.events.end());
            ASSERT_NE(lose, launched.events.begin());
            EXPECT_EQ(*(lose - 1), "EVENT_UPDATE_UI_HP 0") << "the loss comes at 0 hit points";
            EXPECT_EQ(std::count(launched.events.begin(), launched.events.end(), "EVENT_POPUP_LOSE null"), 1);
            EXPECT_EQ(std::count(launched.events.begin(), launched.events.end(), "EVENT_UPDATE_UI_HP 1"), 1)
                << "one hit point left does not lose";
        }

        LevelRun steered = PlayLevel(level, seed, "full");
        EXPECT_EQ(steered.result, "won");
        EXPECT_EQ(steered.launches, 1);
        EXPECT_GT(steered.hitPoints, 0);
        if (level >= 2) {
            EXPECT_GT(steered.hitPoints, launched.hitPoints);
        }
        ASSERT_FALSE(steered.fuelAtEnd.empty());
        EXPECT_NE(steered.fuelAtEnd, "0%") << "the fuel lasts a level played well";
    }
}

// At any frame rate the autopilot plays the same game: won with one launch, and the same game events in
// the same order (their times may differ).
TEST_P(LevelPlayTest, EveryFrameRatePlaysTheSameGame) {
    const int level = GetParam();
    for (int seed : kSeeds) {
        const LevelRun base = PlayLevel(level, seed, "full");
        for (const char* frameTime : {"0.005", "0.01", "0.0167", "0.033", "0.05"}) {
            SCOPED_TRACE("level " + std::to_string(level) + ", seed " + std::to_string(seed) + ", frame time " +
                         frameTime);
            LevelRun run = PlayLevel(level, seed, "full", frameTime);
            EXPECT_EQ(run.result, "won");
            EXPECT_EQ(run.launches, 1);
            EXPECT_EQ(run.events, base.events);
            EXPECT_EQ(run.coins, base.coins);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Levels, LevelPlayTest, ::testing::Range(1, 7),
                         [](const ::testing::TestParamInfo<int>& info) { return Numbered("Level", info.param); });

// A save that cannot be written is never reported as done: the run says what was not saved and fails,
// and the file keeps the progress it had.
TEST_F(PlayTest, SavesThatCannotBeWrittenFailTheRunAndKeepTheStoredProgress) {
    ASSERT_EQ(Play({"--level", "3", "--max-frames", "1"}).code, 0);
    const std::string data = mData.string();

    Result full = RunOnFullDisk(300, {"play", "--data", data});
    EXPECT_EQ(full.code, 1) << full.out << full.err;
    EXPECT_NE(full.out.find("round 1: level 3, won"), std::string::npos) << full.out;
    EXPECT_NE(full.out.find("not saved     "), std::string::npos) << full.out;
    EXPECT_NE(full.out.find("LevelCurrent 4 (saved: 3)"), std::string::npos) << full.out;
    EXPECT_NE(full.out.find("next level    3"), std::string::npos) << full.out;
    EXPECT_NE(full.err.find("SaveGame: saving to"), std::string::npos) << full.err;
    EXPECT_NE(full.err.find("the progress of this run could not be saved"), std::string::npos) << full.err;

    Result after = Play({"--max-frames", "300"});
    ASSERT_EQ(after.code, 0) << after.err;
    EXPECT_NE(after.out.find("round 1: level 3"), std::string::npos) << after.out;
    auto rounds = Rounds();
    ASSERT_EQ(rounds.size(), 1u);
    EXPECT_EQ(rounds[0].at("coinsOwned").get<int>() - rounds[0].at("coinsCollected").get<int>(), 0);

    // A disk already full at the start: the run does not begin and leaves nothing behind.
    Result none = RunOnFullDisk(1, {"play", "--data", data});
    EXPECT_EQ(none.code, 1);
    EXPECT_NE(none.err.find("cannot write in the data folder"), std::string::npos) << none.err;
    EXPECT_FALSE(fs::exists(mData / ".digger-write-check"));
}

// The last sync of the run fails (the saves reached the operating system but not the disk): nothing is
// left pending, yet the run must not report its progress as saved.
TEST_F(PlayTest, AFailedSyncAtTheEndFailsTheRun) {
    std::string cmd = "env LD_PRELOAD=" + Quote(DIGGER_FAILING_SYNC) + " ASAN_OPTIONS=" +
                      Quote(std::string(std::getenv("ASAN_OPTIONS") ? std::getenv("ASAN_OPTIONS") : "") +
                            ":verify_asan_link_order=0") +
                      " " + Quote(DIGGER_EXE) + " play --data " + Quote(mData.string()) + " --level 1";
    const fs::path out = mRoot / "out.txt", err = mRoot / "err.txt";
    cmd.append(" >").append(Quote(out.string())).append(" 2>").append(Quote(err.string()));
    const int status = std::system(cmd.c_str());
    const std::string report = ReadFile(out), errors = ReadFile(err);
    ASSERT_TRUE(WIFEXITED(status)) << errors;
    EXPECT_EQ(WEXITSTATUS(status), 1) << report << errors;
    EXPECT_NE(report.find("round 1: level 1, won"), std::string::npos) << report;
    EXPECT_NE(report.find("not saved     the last changes (the disk could not be synced)"), std::string::npos)
        << report;
    EXPECT_NE(errors.find("the progress of this run could not be saved"), std::string::npos) << errors;
}

TEST_F(PlayTest, ATraceThatCannotBeWrittenFailsTheRun) {
    Result r = Run({"play", "--data", mData.string(), "--trace", "/dev/full", "--max-frames", "200"});
    EXPECT_EQ(r.code, 1);
    EXPECT_NE(r.err.find("cannot write the trace file '/dev/full': No space left on device"), std::string::npos)
        << r.err;
    EXPECT_NE(r.out.find("digger run report"), std::string::npos);
}

// The save file is only ever used when it is ours: another program's database or a link out of the data
// folder stops the run with what was found, and stays as it was; a damaged file of ours is kept aside.
TEST_F(PlayTest, ASaveFileThatIsNotOursStopsTheRunAndIsLeftAlone) {
    fs::create_directories(mData);
    const fs::path db = mData / "savegame.db";
    {
        sqlite3* other = nullptr;
        ASSERT_EQ(sqlite3_open(db.c_str(), &other), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(other, "CREATE TABLE notes(text TEXT); INSERT INTO notes VALUES('mine')", nullptr,
                               nullptr, nullptr),
                  SQLITE_OK);
        sqlite3_close(other);
    }
    const std::string foreign = ReadFile(db);
    Result r = Play({});
    EXPECT_EQ(r.code, 1);
    EXPECT_NE(r.err.find("holds another program's database (tables notes); it was left as it is"), std::string::npos) << r.err;
    EXPECT_EQ(r.out.find("digger run report"), std::string::npos);
    EXPECT_EQ(ReadFile(db), foreign);
    EXPECT_EQ(std::distance(fs::directory_iterator(mData), {}), 1);

    fs::remove(db);
    fs::create_symlink(mRoot / "elsewhere.db", db);
    r = Play({});
    EXPECT_EQ(r.code, 1);
    EXPECT_NE(r.err.find("outside the data folder"), std::string::npos) << r.err;
    EXPECT_FALSE(fs::exists(mRoot / "elsewhere.db"));

    fs::remove(db);
    std::ofstream(db) << "not a database at all, but at our name";
    r = Play({"--max-frames", "10"});
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_NE(r.err.find("is damaged (it is not a database); moved it aside to"), std::string::npos) << r.err;
    size_t kept = 0;
    for (const auto& e : fs::directory_iterator(mData))
        if (e.path().filename().string().rfind("savegame.db.corrupt-", 0) == 0)
            kept += ReadFile(e.path()) == "not a database at all, but at our name" ? 1 : 0;
    EXPECT_EQ(kept, 1u);
}

namespace {

struct Progress {
    int level = 1;
    int coins = 0;
    bool operator==(const Progress&) const = default;
};

// The game's progress after each frame of a trace (frame 0: before the first), from its coin and win
// events; a last line cut short (no line end) is dropped.
std::vector<Progress> ProgressByFrame(const fs::path& trace, int startLevel) {
    std::vector<Progress> byFrame{Progress{startLevel, 0}};
    std::ifstream f(trace);
    std::string line;
    while (std::getline(f, line)) {
        if (f.eof()) break;  // no line end: cut short by the kill
        json j = json::parse(line, nullptr, false);
        if (j.is_discarded()) break;
        const int frame = j.value("frame", 0);
        while (static_cast<int>(byFrame.size()) <= frame) byFrame.push_back(byFrame.back());
        if (j.at("type") != "event") continue;
        if (j.at("event") == "EVENT_UPDATE_TEXT_COIN") byFrame.back().coins = j.at("payload").get<int>();
        if (j.at("event") == "EVENT_POPUP_WIN") byFrame.back().level = byFrame.back().level % 6 + 1;
    }
    return byFrame;
}

// What the save file holds, read as the next run would; false when it is damaged.
bool StoredProgress(const fs::path& folder, Progress& out) {
    out = Progress{0, 0};  // level 0: nothing saved
    const fs::path db = folder / "savegame.db";
    if (!fs::exists(db)) return true;
    sqlite3* conn = nullptr;
    bool ok = sqlite3_open(db.c_str(), &conn) == SQLITE_OK;
    sqlite3_stmt* check = nullptr;
    if (ok && sqlite3_prepare_v2(conn, "PRAGMA quick_check", -1, &check, nullptr) == SQLITE_OK &&
        sqlite3_step(check) == SQLITE_ROW)
        ok = std::string(reinterpret_cast<const char*>(sqlite3_column_text(check, 0))) == "ok";
    sqlite3_finalize(check);
    sqlite3_stmt* read = nullptr;
    if (ok && sqlite3_prepare_v2(conn, "SELECT key, value FROM kv", -1, &read, nullptr) == SQLITE_OK) {
        while (sqlite3_step(read) == SQLITE_ROW) {
            const std::string key = reinterpret_cast<const char*>(sqlite3_column_text(read, 0));
            if (key == "LevelCurrent") out.level = sqlite3_column_int(read, 1);
            if (key == "CurrencyCurrent") out.coins = sqlite3_column_int(read, 1);
        }
    }
    sqlite3_finalize(read);
    sqlite3_close(conn);
    return ok;
}

}  // namespace

// A process killed at any moment of play keeps in its save file the progress of the last frame it
// finished, or of the frame it was in: never less, never a mix, never a damaged file.
TEST_F(PlayTest, AKillAtAnyMomentLosesAtMostTheFrameInProgress) {
    const std::vector<std::string> game = {"--level", "6"};
    const auto started = std::chrono::steady_clock::now();
    Result whole = Play(game);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    ASSERT_EQ(whole.code, 0) << whole.err;
    const std::vector<Progress> truth = ProgressByFrame(TracePath(), 6);
    ASSERT_GT(truth.back().coins, 0);
    ASSERT_EQ(truth.back().level, 1);  // through the wrap from level 6

    std::mt19937 rng(2024);
    std::uniform_int_distribution<int> delayUs(0, static_cast<int>(seconds * 1.1e6));
    constexpr int kTries = 100, kTogether = 10;
    int inPlay = 0;
    for (int batch = 0; batch < kTries / kTogether; ++batch) {
        std::vector<pid_t> children;
        std::vector<fs::path> folders;
        std::vector<std::pair<int, int>> delays;  // (microseconds, child)
        for (int k = 0; k < kTogether; ++k) {
            const fs::path folder = mRoot / ("kill-" + std::to_string(batch * kTogether + k));
            folders.push_back(folder);
            std::vector<std::string> args = {"play", "--data", (folder / "data").string(), "--trace",
                                             (folder / "trace.jsonl").string()};
            args.insert(args.end(), game.begin(), game.end());
            fs::create_directories(folder);
            pid_t child = ::fork();
            if (child == 0) {
                const int devnull = ::open("/dev/null", O_WRONLY);
                ::dup2(devnull, 1);
                ::dup2(devnull, 2);
                ExecDigger(args);
            }
            children.push_back(child);
            delays.emplace_back(delayUs(rng), k);
        }
        std::sort(delays.begin(), delays.end());
        const auto batchStart = std::chrono::steady_clock::now();
        for (const auto& [us, k] : delays) {
            std::this_thread::sleep_until(batchStart + std::chrono::microseconds(us));
            ::kill(children[static_cast<size_t>(k)], SIGKILL);
        }
        for (size_t k = 0; k < children.size(); ++k) {
            int status = 0;
            ::waitpid(children[k], &status, 0);
            SCOPED_TRACE(folders[k].string());
            const std::vector<Progress> seen = ProgressByFrame(folders[k] / "trace.jsonl", 6);
            const int lastFrame = static_cast<int>(seen.size()) - 1;
            Progress stored;
            ASSERT_TRUE(StoredProgress(folders[k] / "data", stored)) << "damaged save file";
            // Killed before the first frame was over: the start level may not be saved yet.
            bool found = lastFrame == 0 && stored.level == 0;
            for (size_t g = static_cast<size_t>(std::max(0, lastFrame - 1)); g < truth.size() && !found; ++g)
                found = truth[g] == stored;
            EXPECT_TRUE(found) << "stored level " << stored.level << ", " << stored.coins << " coins; the trace reached frame "
                               << lastFrame;
            if (lastFrame > 10) ++inPlay;
        }
    }
    // Most kills hit the levels themselves, not the start or the end of the program.
    EXPECT_GT(inPlay, kTries / 2);
}

// A change for speed must not change what the game does: each level, played by the autopilot on seed 1,
// must give the trace recorded under tests/e2e/traces byte for byte. A commit that changes a game rule
// or the content on purpose records them anew with DIGGER_RECORD_TRACES=1 (and says so).
class RecordedTraceTest : public PlayTest, public ::testing::WithParamInterface<int> {};

TEST_P(RecordedTraceTest, LevelPlaysAsRecorded) {
    const int level = GetParam();
    Result r = Play({"--level", std::to_string(level), "--seed", "1"});
    ASSERT_EQ(r.code, 0) << r.err;
    const std::string trace = ReadFile(TracePath());
    ASSERT_FALSE(trace.empty());
    const fs::path recorded = fs::path(DIGGER_TRACE_DIR) / ("level-" + std::to_string(level) + ".jsonl");
    const char* record = std::getenv("DIGGER_RECORD_TRACES");
    if (record != nullptr && std::string(record) == "1") {
        fs::create_directories(recorded.parent_path());
        std::ofstream(recorded, std::ios::binary | std::ios::trunc) << trace;
        GTEST_SKIP() << "recorded " << recorded;
    }
    ASSERT_TRUE(fs::exists(recorded)) << recorded << " is missing; record it with DIGGER_RECORD_TRACES=1";
    const std::string expected = ReadFile(recorded);
    if (trace == expected) return;
    // Point at the first line that differs.
    std::istringstream got(trace), want(expected);
    std::string a, b;
    int line = 0;
    while (true) {
        ++line;
        const bool moreGot = static_cast<bool>(std::getline(got, a));
        const bool moreWant = static_cast<bool>(std::getline(want, b));
        if (!moreGot && !moreWant) break;
        if (!moreGot || !moreWant || a != b) {
            ADD_FAILURE() << "level " << level << " differs from " << recorded << " at line " << line
                          << "\n  recorded: " << (moreWant ? b : "(end)") << "\n  now:      " << (moreGot ? a : "(end)");
            return;
        }
    }
    ADD_FAILURE() << "level " << level << " differs from " << recorded << " in its line ends";
}

INSTANTIATE_TEST_SUITE_P(SixLevels, RecordedTraceTest, ::testing::Range(1, 7),
                         [](const ::testing::TestParamInfo<int>& info) { return Numbered("Level", info.param); });

}  // namespace
