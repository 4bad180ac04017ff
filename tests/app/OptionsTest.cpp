// The program's command line: what each option sets and which lines are refused.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "app/lib/Options.h"
#include "app/lib/Runner.h"
#include "app/lib/Trace.h"

namespace {

using digger::AutopilotMode;
using digger::ParseOptions;

// Two spellings reach the parser here: --level=4 and --max-frames=99 carry their value after an
// equals sign, and the other options take it from the next argument. The leading word play is the
// command, not an option.
TEST(AppOptions, ReadsEveryOptionInBothSpellings) {
    auto r = ParseOptions({"play", "--data", "/tmp/x", "--level=4", "--seed", "42", "--frame-time", "0.01",
                           "--max-frames=99", "--input", "s.txt", "--trace", "t.jsonl", "--rounds", "3"});
    ASSERT_TRUE(r.ok()) << r.error;
    const digger::Options& o = r.options;
    EXPECT_EQ(o.dataFolder, "/tmp/x");
    EXPECT_EQ(o.level, 4);
    EXPECT_EQ(o.seed, 42u);
    EXPECT_FLOAT_EQ(o.frameTime, 0.01f);
    EXPECT_EQ(o.maxFrames, 99);
    EXPECT_EQ(o.inputScript, "s.txt");
    EXPECT_EQ(o.tracePath, "t.jsonl");
    EXPECT_EQ(o.rounds, 3);
    // A script turns the autopilot off unless asked otherwise.
    EXPECT_EQ(o.EffectiveAutopilot(), AutopilotMode::Off);
    // An explicit --autopilot wins over the script's default of Off. With neither given the mode
    // is Full, and an empty command line still means the command play.
    EXPECT_EQ(ParseOptions({"--input", "s", "--autopilot", "launch"}).options.EffectiveAutopilot(), AutopilotMode::Launch);
    EXPECT_EQ(ParseOptions({}).options.EffectiveAutopilot(), AutopilotMode::Full);
    EXPECT_EQ(ParseOptions({}).options.command, "play");
}

TEST(AppOptions, RefusesBadLinesWithAClearReason) {
    // Each pair holds the arguments and a fragment the error must contain, so wording around the
    // fragment may change freely. The values cover zero, trailing letters (2x), a minus sign, nan
    // and an empty string.
    const std::vector<std::pair<std::vector<std::string>, std::string>> cases = {
        {{"jump"}, "unknown command 'jump'"},
        {{"--nope"}, "unknown option '--nope'"},
        {{"--level", "0"}, "--level wants a level from 1 to 6"},
        {{"--level", "2x"}, "--level wants a level from 1 to 6"},
        {{"--seed", "-1"}, "--seed wants a whole number"},
        {{"--frame-time", "1"}, "--frame-time wants seconds"},
        {{"--frame-time", "nan"}, "--frame-time wants seconds"},
        {{"--max-frames", "0"}, "--max-frames wants"},
        {{"--rounds", ""}, "--rounds wants"},
        {{"--autopilot", "maybe"}, "--autopilot wants full, launch or off"},
        {{"--data"}, "option --data needs a value"},
        {{"--data="}, "option --data needs a folder"},
        {{"--help=yes"}, "option --help takes no value"},
    };
    for (const auto& [args, message] : cases) {
        auto r = ParseOptions(args);
        EXPECT_FALSE(r.ok()) << args.front();
        EXPECT_NE(r.error.find(message), std::string::npos) << r.error;
    }
}

// What the program prints of a bad command line is escaped: a terminal is never handed control bytes.
TEST(AppOptions, BadArgumentsAreShownEscaped) {
    std::ostringstream out, err;
    // Exit code 2 marks a refused command line. The expected text below holds a literal backslash
    // and upper-case hex digits, in place of the raw escape and bell bytes.
    EXPECT_EQ(digger::RunProgram({"--level", "\x1b]0;owned\x07\x1b[2J"}, out, err), 2);
    EXPECT_NE(err.str().find("\\x1B]0;owned\\x07\\x1B[2J"), std::string::npos) << err.str();
    EXPECT_EQ(err.str().find('\x1b'), std::string::npos);
    // Empties the stream, so the next checks see the second message alone.
    err.str("");
    // The explicit length 5 keeps the zero byte, where a plain C string would end after --x. With
    // 1000 more letters the argument is 1005 bytes, and the message about it must still stay under
    // 2000.
    EXPECT_EQ(digger::RunProgram({std::string("--x\0y", 5) + std::string(1000, 'z')}, out, err), 2);
    EXPECT_EQ(err.str().find('\0'), std::string::npos);
    EXPECT_LT(err.str().size(), 2000u);
}

// An empty payload and a type without a conversion, here a vector, both give null instead of
// throwing. 1.5 is exact in binary, so the float compares equal to the double. A command number
// with no name gives EVENT_UNKNOWN.
TEST(AppTrace, PayloadsBecomeJson) {
    EXPECT_EQ(digger::PayloadJson(std::any(3)), 3);
    EXPECT_EQ(digger::PayloadJson(std::any(1.5f)), 1.5);
    EXPECT_EQ(digger::PayloadJson(std::any(true)), true);
    EXPECT_TRUE(digger::PayloadJson(std::any()).is_null());
    EXPECT_TRUE(digger::PayloadJson(std::any(std::vector<int>{1})).is_null());
    EXPECT_STREQ(digger::Trace::CommandName(9), "EVENT_UPDATE_TEXT_DISTANCE");
    EXPECT_STREQ(digger::Trace::CommandName(99), "EVENT_UNKNOWN");
}

}  // namespace
