#pragma once
// Plays the game headless from the start scene and reports each level played.
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "app/lib/Options.h"

namespace digger {

struct RoundReport {
    int level = 0;
    std::string result = "unfinished";  // "won", "lost" or "unfinished"
    int frames = 0;
    float seconds = 0;  // game time from the level's load to its popup
    float distance = 0;
    int coinsCollected = 0;
    int coinsOwned = 0;
    int hitPoints = 0;
    int hitPointsMax = 0;
    // What the round changed that the save file does not hold, as "key value (saved: old)".
    std::vector<std::string> unsaved;
};

struct RunReport {
    std::vector<RoundReport> rounds;
    int frames = 0;
    float seconds = 0;
    int distanceEvents = 0;
    int savedLevel = 0;  // the level the next run starts at (what the save file holds)
    bool frameLimitReached = false;
    // What the run could not save (after its last attempt), as in RoundReport::unsaved.
    std::vector<std::string> unsaved;
    // Why the trace file could not be written; empty when it could.
    std::string traceError;
};

// One run of the game, a frame at a time: PlayGame is Start, Step until it returns false, then Finish.
class GameRun {
public:
    GameRun();
    ~GameRun();
    GameRun(const GameRun&) = delete;
    GameRun& operator=(const GameRun&) = delete;

    // Checks the options' files and folders, sets the world up and loads the start scene. On a failure
    // returns false with `error` set and leaves the saved progress untouched.
    bool Start(const Options& options, std::string& error);
    // Plays one frame: the autopilot's input, the engine frame, the trace and the round's bookkeeping.
    // False once the run is over (every round played or the frame limit reached).
    bool Step();
    // True while a level is being played: loaded, and neither won nor lost yet.
    bool levelInPlay() const;
    // Counts coins still in flight, takes the world down and returns the report.
    RunReport Finish();

private:
    struct State;
    std::unique_ptr<State> mState;
};

// Runs the game with the options (the command line already checked). On a setup failure (data folder,
// save file, input script, trace file) returns false with `error` set and leaves the saved progress
// untouched. A run whose saves or trace could not be written returns true and says so in the report.
bool PlayGame(const Options& options, RunReport& report, std::string& error);

// Forgets the world, the stores, the bus and the game's process-wide state, so PlayGame can run again
// in the same process (benchmarks and tests).
void ResetForNextRun();

// Writes the short readable report.
void PrintReport(const RunReport& report, std::ostream& out);

// The whole program: parse, play, report. Returns the exit code: 0, 2 for a bad command line, 1 when the
// run could not start or its progress or trace could not be written.
int RunProgram(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace digger
