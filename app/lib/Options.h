#pragma once
// The digger program's command line.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace digger {

// What drives the input: the built-in autopilot pulls the sling and steers round falling stones;
// "launch" only pulls the sling; "off" leaves everything to the input script.
enum class AutopilotMode { Full, Launch, Off };

const char* AutopilotName(AutopilotMode mode);

struct Options {
    std::string command = "play";
    std::optional<std::string> dataFolder;
    std::optional<int> level;  // 1..6, saved as the level reached before the run
    uint32_t seed = 1;
    float frameTime = 0.02f;  // seconds per frame
    int maxFrames = 30000;
    std::optional<std::string> inputScript;
    std::optional<std::string> tracePath;
    // Levels played one after the other: after each popup the autopilot presses its button
    // (continue after a win, replay after a loss).
    int rounds = 1;
    std::optional<AutopilotMode> autopilot;  // default: full, or off with an input script
    bool help = false;

    AutopilotMode EffectiveAutopilot() const {
        if (autopilot) return *autopilot;
        return inputScript ? AutopilotMode::Off : AutopilotMode::Full;
    }
};

struct ParsedOptions {
    Options options;
    std::string error;  // empty when the line was understood
    bool ok() const { return error.empty(); }
};

// Reads the arguments after the program name.
ParsedOptions ParseOptions(const std::vector<std::string>& args);

// The usage text printed by --help and after a bad option.
std::string UsageText();

}  // namespace digger
