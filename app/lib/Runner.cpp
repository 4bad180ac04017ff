/*
 * Plays the game headless, frame by frame, and turns what happens into round reports, trace lines
 * and an exit code. RunProgram parses the arguments and PlayGame drives one GameRun: Start once,
 * Step until it returns false, then Finish. Each Step lets the autopilot inject input, advances
 * the engine, and then reads the scene, the popups and the player's figures to open, update or
 * close a round. The engine, input and save stores are process-wide, so runs have to follow one
 * another, with the world taken down between them.
 */
#include "app/lib/Runner.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iomanip>
#include <memory>
#include <optional>
#include <variant>
#include <sstream>
#include <string_view>
#include <system_error>

#include <nlohmann/json.hpp>

#include "app/lib/Autopilot.h"
#include "app/lib/Trace.h"
#include "content/Content.h"
#include "engine/base/Log.h"
#include "engine/base/Utf8.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/input/RecordedInput.h"
#include "engine/math/Random.h"
#include "engine/physics/Collider.h"
#include "engine/render/Mesh.h"
#include "engine/storage/DataFolder.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/storage/SaveGame.h"
#include "engine/ui/EventSystem.h"
#include "game/DataSaveinGame.h"
#include "game/GameController.h"
#include "game/LevelFlow.h"
#include "game/Player/StatDigger.h"
#include "game/UI/CoinFlyManager.h"
#include "game/UI/PopupComplete.h"
#include "game/UI/PopupLose.h"
#include "game/UI/UIGameplay.h"
#include "zedad/Core/ManagerEvent.h"

namespace digger {

namespace {

constexpr const char* kLevelPrefix = "TunnelScene_Level_";

// The level number of a level scene's name, or 0 for another scene.
int LevelOfScene(const std::string& name) {
    if (name.rfind(kLevelPrefix, 0) != 0) return 0;
    const std::string digits = name.substr(std::char_traits<char>::length(kLevelPrefix));
    // Exactly one digit may follow the prefix: "TunnelScene_Level_3" gives 3, while
    // "TunnelScene_Level_12" and "TunnelScene_Level_7" give 0.
    if (digits.size() != 1 || digits[0] < '1' || digits[0] > '6') return 0;
    return digits[0] - '0';
}

// Formats in a stream of its own, so the fixed notation and precision do not stick to the stream
// the report is written to.
std::string Fixed(float v, int digits) {
    std::ostringstream s;
    s << std::fixed << std::setprecision(digits) << v;
    return s.str();
}

// The data folder must exist (or be creatable) and take a new file; a run never starts without it.
bool CheckDataFolder(const std::filesystem::path& folder, std::string& error) {
    std::error_code ec;
    if (std::filesystem::exists(folder, ec) && !std::filesystem::is_directory(folder, ec)) {
        error = "the data folder '" + folder.string() + "' is not a folder";
        return false;
    }
    // For a folder that is already there this returns false without an error, so ec and a second
    // look at the path decide, not the return value.
    std::filesystem::create_directories(folder, ec);
    if (ec || !std::filesystem::is_directory(folder)) {
        error = "cannot create the data folder '" + folder.string() + "'" + (ec ? ": " + ec.message() : "");
        return false;
    }
    const std::filesystem::path probe = folder / ".digger-write-check";
    bool written = false;
    {
        std::ofstream f(probe, std::ios::out | std::ios::trunc);
        // The flush pushes the text out of the buffer, so a full disk shows up here and not
        // unnoticed in the destructor. The inner block closes the file before it is removed, which
        // some platforms insist on.
        written = f && (f << "ok") && f.flush();
    }
    // Gone whether or not it could be written (a full disk takes the name but not the text).
    std::filesystem::remove(probe, ec);
    if (!written) {
        error = "cannot write in the data folder '" + folder.string() + "'";
        return false;
    }
    return true;
}

std::string StoredText(const std::optional<engine::StoreValue>& v) {
    if (!v) return "nothing";
    // Bools are held as int64_t too and told apart by kind: a 1 reads "true" for a Bool and "1"
    // otherwise. Strings get quotes below, so a stored text "nothing" differs from no value at
    // all.
    if (const auto* i = std::get_if<int64_t>(&v->data))
        return v->kind == engine::StoreKind::Bool ? (*i != 0 ? "true" : "false") : std::to_string(*i);
    if (const auto* d = std::get_if<double>(&v->data)) return Fixed(static_cast<float>(*d), 2);
    return "'" + std::get<std::string>(v->data) + "'";
}

// What the save file does not hold of the game's saves, as "LevelCurrent 5 (saved: 3)".
std::vector<std::string> UnsavedProgress() {
    std::vector<std::string> out;
    for (const engine::PendingChange& c : engine::SaveGame::Unsaved())
        out.push_back(c.key + " " + (c.value ? StoredText(c.value) : "deleted") + " (saved: " + StoredText(c.stored) + ")");
    return out;
}

std::string Joined(const std::vector<std::string>& items) {
    std::string text;
    for (const std::string& item : items) text += (text.empty() ? "" : ", ") + item;
    return text;
}

// Which popup is showing now: "PopupComplete", "PopupLose" or none.
const char* ShowingPopup() {
    UIGameplay* hud = UIGameplay::Instance.Get();
    if (hud == nullptr || hud->IsDestroyed()) return nullptr;
    // The win popup is asked first, so it decides if both should be showing. The names returned
    // are literals and stay valid after the popup is gone.
    if (PopupComplete* p = hud->popupComplete.Get(); p != nullptr && p->IsShowing()) return "PopupComplete";
    if (PopupLose* p = hud->popupLose.Get(); p != nullptr && p->IsShowing()) return "PopupLose";
    return nullptr;
}

nlohmann::json RoundJson(const RoundReport& r) {
    nlohmann::json j = {{"level", r.level},         {"result", r.result},   {"frames", r.frames},
                        {"seconds", r.seconds},     {"distance", r.distance}, {"coinsCollected", r.coinsCollected},
                        {"coinsOwned", r.coinsOwned}, {"hitPoints", r.hitPoints}, {"hitPointsMax", r.hitPointsMax}};
    // The key is left out when everything was saved, so a reader of the trace has to treat it as
    // optional.
    if (!r.unsaved.empty()) j["unsaved"] = r.unsaved;
    return j;
}

// A message holding texts from outside (paths, arguments) as the terminal is given it: escaped.
std::string Shown(const std::string& message) {
    return engine::Printable(message, false, 64 * 1024);
}

}  // namespace

// All that a run carries from frame to frame. A level's figures gather in round and are copied
// into report.rounds when the round closes; inRound is true from the level's loading until that
// copy is made.
struct GameRun::State {
    Options options;
    RunReport report;
    Trace trace;
    Autopilot pilot{AutopilotMode::Off};
    // Starts at the value Step uses for having no active scene.
    int activeHandle = 0;
    RoundReport round;
    bool inRound = false;
    bool roundOver = false;
    int roundStartFrame = 0;
    float roundStartTime = 0;
    int coinsAtStart = 0;
    // Frames left until the popup's button is pressed; negative when there is nothing to press.
    int pressDelay = -1;
    // Set only when the wanted number of rounds has reached a popup. Finish uses it to tell a full
    // run from one that was cut short.
    bool allPlayed = false;
    int frame = 0;
    bool running = false;
};

GameRun::GameRun() : mState(std::make_unique<State>()) {}
// Defined here because unique_ptr can delete a State only where the type is complete.
GameRun::~GameRun() = default;

bool GameRun::Start(const Options& options, std::string& error) {
    // A fresh State lets the same GameRun be started again with nothing left over from its last
    // run.
    mState = std::make_unique<State>();
    State& st = *mState;
    st.options = options;

    // Everything that can fail is checked before the saved progress is touched.
    std::shared_ptr<engine::RecordedInput> script;
    if (options.inputScript) {
        std::error_code ec;
        if (!std::filesystem::is_regular_file(*options.inputScript, ec)) {
            error = "cannot read the input script '" + *options.inputScript + "'";
            return false;
        }
        engine::LogCapture quiet;
        engine::RecordedInput::ParseResult parsed = engine::RecordedInput::Load(*options.inputScript);
        if (!parsed.input) {
            error = "cannot read the input script '" + *options.inputScript + "'";
            return false;
        }
        if (parsed.errorCount > 0) {
            const engine::InputParseError& first = parsed.errors.front();
            error = "bad input script '" + *options.inputScript + "', line " + std::to_string(first.line) + ": " +
                    first.message;
            // Only the first bad line is quoted: with three errors the text ends in "(and 2
            // more)".
            if (parsed.errorCount > 1) error += " (and " + std::to_string(parsed.errorCount - 1) + " more)";
            return false;
        }
        script = parsed.input;
    }
    // A relative folder is pinned to the current directory now, so the stores and the error texts
    // get a full path.
    const std::filesystem::path folder =
        options.dataFolder ? std::filesystem::absolute(*options.dataFolder) : engine::DataFolder::DefaultPath();
    if (!CheckDataFolder(folder, error)) return false;
    Trace& trace = st.trace;
    if (options.tracePath && !trace.Open(*options.tracePath, error)) return false;

    // SaveGame::Open is given no path, so the folder has to be set first. The trace is already
    // open by now, hence the Close when the saves cannot be used.
    engine::DataFolder::SetPath(folder);
    if (std::string problem; !engine::SaveGame::Open(problem)) {
        error = "cannot use the saved progress: " + problem;
        trace.Close();
        return false;
    }
    // Seeds above 2147483647 turn into negative ints, and different seeds still give different
    // ints.
    engine::Random::InitState(static_cast<int>(options.seed));
    // The fixed step stays at 0.02 s whatever --frame-time says; only the frame's own length
    // follows that option.
    engine::Time::SetFixedDeltaTime(0.02f);
    engine::MeshCollider::SetBoundsProvider([](const engine::GameObject& g) { return engine::MeshLocalBounds(g); });
    content::RegisterBuiltInContent(options.seed);
    trace.ListenToBus();
    // Has to come after the saves are opened and before the start scene is loaded, so the game
    // finds the chosen level as its saved progress.
    if (options.level) DataSaveinGame::SetLevelCurrent(*options.level);
    if (script) engine::Input::SetSource(script);
    // The pointer (and the first touch, which drives it) also presses UI buttons, such as the popups'.
    engine::EventSystem::SetPointerSource([](std::vector<engine::PointerSample>& samples) {
        engine::PointerSample p;
        p.pointerId = -1;
        const engine::Vector3 at = engine::Input::mousePosition();
        p.position = {at.x, at.y};
        p.pressed = engine::Input::GetMouseButton(0);
        samples.push_back(p);
    });

    st.pilot = Autopilot(options.EffectiveAutopilot());
    engine::SceneManager::LoadScene(content::kStartScene);
    st.running = true;
    return true;
}

// Plays one frame and returns whether another should follow. Once the rounds are played or the
// frame limit is reached, further calls return false and change nothing.
bool GameRun::Step() {
    State& st = *mState;
    if (!st.running || st.frame >= st.options.maxFrames) return false;
    ++st.frame;
    Trace& trace = st.trace;
    RoundReport& round = st.round;
    // The autopilot goes first so that its input is there for the frame about to be stepped. The
    // trace is polled after the step, so it sees what this frame changed.
    st.pilot.BeforeFrame();
    engine::Engine::Step(st.options.frameTime);
    trace.PollHud();
    trace.EndFrame();

    engine::Scene* scene = engine::SceneManager::GetActiveScene();
    const int handle = scene != nullptr ? scene->handle() : 0;
    // A replay loads a scene of the same name: each load has its own handle.
    if (handle != st.activeHandle) {
        st.activeHandle = handle;
        const std::string name = scene != nullptr ? scene->name() : std::string();
        trace.Scene(name);
        if (int level = LevelOfScene(name); level != 0) {
            if (st.inRound) {
                // Left before its end (a scripted press on a popup of an earlier level, say).
                trace.Round(RoundJson(round));
                st.report.rounds.push_back(round);
            }
            // round refers to st.round, so this clears the stored figures for the new level; an
            // unfinished round must have been copied into the report before it.
            round = RoundReport{};
            round.level = level;
            st.inRound = true;
            st.roundOver = false;
            // These starting marks are subtracted below, so a level's loading frame counts as
            // frame 0 at 0 seconds. If 120 coins were owned at the start and 150 are now, 30 were
            // collected.
            st.roundStartFrame = engine::Time::frameCount();
            st.roundStartTime = engine::Time::time();
            st.coinsAtStart = DataSaveinGame::CurrencyCurrent();
            // Without this the new round would begin with the distance of the level before it.
            trace.ResetDistance();
            st.pilot.NewLevel();
        }
    }
    if (st.inRound) {
        round.frames = engine::Time::frameCount() - st.roundStartFrame;
        round.seconds = engine::Time::time() - st.roundStartTime;
        // Once the level's end has been raised, the distance noted at that moment counts instead
        // of the latest one.
        round.distance = trace.endRaised() ? trace.distanceAtEnd() : trace.lastDistance();
        round.coinsOwned = GameController::CoinNumber();
        round.coinsCollected = round.coinsOwned - st.coinsAtStart;
        round.hitPoints = StatDigger::HpDiggerCurrent();
        round.hitPointsMax = StatDigger::hpDiggerMax;
    }
    if (st.inRound && !st.roundOver) {
        if (const char* popup = ShowingPopup()) {
            st.roundOver = true;
            // Compared as a string_view because == on two char pointers would compare addresses,
            // not letters.
            round.result = std::string_view(popup) == "PopupComplete" ? "won" : "lost";
            // Each frame's saves were written when it ended; what is still pending could not be.
            round.unsaved = UnsavedProgress();
            trace.Popup(popup);
            trace.Round(RoundJson(round));
            st.report.rounds.push_back(round);
            // Stops the figures above from changing until another level scene loads, so this popup
            // is reported only once.
            st.inRound = false;
            // With the default of one round the run ends at the first popup and its button is
            // never pressed.
            if (static_cast<int>(st.report.rounds.size()) >= st.options.rounds) {
                st.allPlayed = true;
                st.running = false;
                return false;
            }
            // Press the popup's button a moment later, as a person would.
            st.pressDelay = 25;
        }
    }
    // The count set to 25 drops to 24 in the popup's own frame, so the press comes 25 frames after
    // it, half a second at 0.02 s per frame, and the count then rests at -1. It is in frames, so a
    // longer frame time stretches the pause. With the autopilot off, pressing is left to the input
    // script.
    if (st.pressDelay >= 0 && st.options.EffectiveAutopilot() != AutopilotMode::Off) {
        if (st.pressDelay == 0) Autopilot::PressPopupButton();
        --st.pressDelay;
    }
    return st.frame < st.options.maxFrames;
}

// Turns false as soon as the trace has seen the level's end, even if no popup has closed the round
// yet.
bool GameRun::levelInPlay() const { return mState->inRound && !mState->roundOver && !mState->trace.endRaised(); }

RunReport GameRun::Finish() {
    State& st = *mState;
    RunReport& report = st.report;
    Trace& trace = st.trace;
    st.running = false;
    // The run stopped in the middle of a level: the round is reported as it stands, with the
    // result it was created with.
    if (st.inRound) {
        trace.Round(RoundJson(st.round));
        report.rounds.push_back(st.round);
        st.inRound = false;
    } else if (!report.rounds.empty()) {
        // Coins still flying to the HUD when the popup showed are counted before the run ends.
        for (int i = 0; i < 300 && CoinFlyManager::instance && CoinFlyManager::instance->coinsInFlight() > 0; ++i)
            engine::Engine::Step(st.options.frameTime);
        RoundReport& last = report.rounds.back();
        // Adds only the coins that came in since the popup, so it must run before coinsOwned is
        // overwritten: 30 collected and 150 owned become 35 and 155 when 155 are owned now. The
        // round's trace line was written at the popup and keeps the earlier figures.
        last.coinsCollected += GameController::CoinNumber() - last.coinsOwned;
        last.coinsOwned = GameController::CoinNumber();
    }
    report.frameLimitReached = !st.allPlayed;
    // The clock, the trace's count and the saved level are read while the world still stands,
    // before Engine::Reset below.
    report.frames = engine::Time::frameCount();
    report.seconds = engine::Time::time();
    report.distanceEvents = trace.distanceEvents();
    report.savedLevel = DataSaveinGame::LevelCurrent();

    // The world is taken down here, in order, rather than by the process's exit.
    engine::Input::SetSource(nullptr);
    engine::Engine::Reset();
    Zedad::ManagerEvent::ClearEvent();
    // A flush that fails leaves nothing pending but the changes not yet safe on the disk.
    bool synced = engine::PlayerPrefs::Flush();
    // Flush stands left of && so that it runs even when the flush before it failed; the other way
    // round it would be skipped. The Close below is written the same way.
    synced = engine::SaveGame::Flush() && synced;
    // Taken after the last flush, so only what that could not write is listed, and before the
    // store is closed.
    report.unsaved = UnsavedProgress();
    for (const engine::PendingChange& c : engine::SaveGame::Unsaved()) {
        // The next run starts where the file says.
        if (c.key == "LevelCurrent") {
            const auto* stored = c.stored ? std::get_if<int64_t>(&c.stored->data) : nullptr;
            // A stored 3 is reported as 3. A missing value, one that is not an integer, or one
            // outside 1 to 6 is reported as level 1.
            report.savedLevel = stored != nullptr && *stored >= 1 && *stored <= 6 ? static_cast<int>(*stored) : 1;
        }
    }
    synced = engine::SaveGame::Close() && synced;
    // RunProgram learns of a failed save only from this list, so a failure that left no named
    // change gets an entry of its own.
    if (!synced && report.unsaved.empty()) report.unsaved.push_back("the last changes (the disk could not be synced)");
    if (!trace.Close()) report.traceError = trace.error();
    return report;
}

// Returns false with error set when the run cannot start; report is then empty. A lost level still
// counts as a run and returns true.
bool PlayGame(const Options& options, RunReport& report, std::string& error) {
    report = RunReport{};
    GameRun run;
    if (!run.Start(options, error)) return false;
    while (run.Step()) {
    }
    report = run.Finish();
    return true;
}

// Repeats the takedown steps of Finish, then also resets both stores and clears the folder path,
// so another run in the same process starts from nothing.
void ResetForNextRun() {
    engine::Input::SetSource(nullptr);
    engine::Engine::Reset();
    Zedad::ManagerEvent::ClearEvent();
    engine::SaveGame::ResetForTests();
    engine::PlayerPrefs::ResetForTests();
    engine::DataFolder::SetPath({});
}

void PrintReport(const RunReport& report, std::ostream& out) {
    out << "digger run report\n";
    if (report.rounds.empty()) out << "  no level was reached\n";
    int n = 0;
    for (const RoundReport& r : report.rounds) {
        ++n;
        out << "  round " << n << ": level " << r.level << ", " << r.result << "\n";
        out << "    time        " << Fixed(r.seconds, 2) << " s (" << r.frames << " frames)\n";
        out << "    distance    " << Fixed(r.distance, 2) << " m\n";
        out << "    coins       " << r.coinsCollected << " collected, " << r.coinsOwned << " owned\n";
        out << "    hit points  " << r.hitPoints << "/" << r.hitPointsMax << "\n";
        // Lists what was still pending when this round's popup showed. The run's own list further
        // down is taken after the final flush, so a change can appear here and still have been
        // saved later.
        if (!r.unsaved.empty()) out << "    not saved   " << Joined(r.unsaved) << "\n";
    }
    out << "  frames        " << report.frames << " (" << Fixed(report.seconds, 2) << " s of game time)"
        << (report.frameLimitReached ? ", frame limit reached" : "") << "\n";
    if (!report.unsaved.empty()) out << "  not saved     " << Joined(report.unsaved) << "\n";
    out << "  next level    " << report.savedLevel << "\n";
}

// Returns 2 for a bad command line, 1 when the run could not start or when its progress or trace
// could not be written, and 0 otherwise, whether the level was won or lost.
int RunProgram(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    ParsedOptions parsed = ParseOptions(args);
    if (!parsed.ok()) {
        err << "digger: " << Shown(parsed.error) << "\n\n" << UsageText();
        return 2;
    }
    if (parsed.options.help) {
        out << UsageText();
        return 0;
    }
    // The game's own log lines stay quiet; its warnings and errors go to standard error.
    engine::Debug::SetSink([&err](engine::LogType type, const std::string& text) {
        if (type == engine::LogType::Log) return;
        err << (type == engine::LogType::Warning ? "warning: " : "error: ") << engine::PrintableLine(text) << "\n";
    });
    RunReport report;
    std::string error;
    const bool ok = PlayGame(parsed.options, report, error);
    engine::Debug::SetSink({});
    if (!ok) {
        err << "digger: " << Shown(error) << "\n";
        return 1;
    }
    PrintReport(report, out);
    // The report is already printed, so a failed save does not hide the results. Both checks below
    // run, and both messages can appear.
    int code = 0;
    if (!report.unsaved.empty()) {
        err << "digger: the progress of this run could not be saved: " << Joined(report.unsaved) << "\n";
        code = 1;
    }
    if (!report.traceError.empty()) {
        err << "digger: " << Shown(report.traceError) << "\n";
        code = 1;
    }
    return code;
}

}  // namespace digger
