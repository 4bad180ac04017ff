/*
 * Turns bus events, scene loads, popups, round reports and HUD label changes into JSON records,
 * one per line. The bus callbacks and the Trace share one State, whose distance and win/loss
 * values are kept up to date even when no file is open. Records pass through State::Write, and the
 * first failure stops the writing and keeps its reason for Close. Open has to succeed with a path
 * before anything reaches a file, EndFrame pushes out each frame's lines, and Close gives the
 * final verdict.
 */
#include "app/lib/Trace.h"

#include <cerrno>
#include <cmath>
#include <system_error>

#include "engine/core/Time.h"
#include "engine/ui/Text.h"
#include "game/UI/UIGameplay.h"
#include "zedad/Core/ManagerEvent.h"

namespace digger {

namespace {

// The position in this table is the command's number, so the order must follow the values of
// Zedad::EventCMD. ListenToBus also registers for exactly these numbers, so a command without a
// name here is not heard.
constexpr const char* kCommandNames[] = {
    "EVENT_POPUP_SHOW",           "EVENT_POPUP_CLOSE",        "EVENT_SPAWN_ANIMAL",  "EVENT_POPUP_WIN",
    "EVENT_POPUP_LOSE",           "EVENT_UPDATE_TEXT_SPEED",  "EVENT_UPDATE_TEXT_POWER", "EVENT_END_DRAG",
    "EVENT_UPDATE_TEXT_FUEL",     "EVENT_UPDATE_TEXT_DISTANCE", "EVENT_UPDATE_TEXT_COIN", "EVENT_UPDATE_UI_HP",
    "EVENT_PLAYER_HIT",           "EVENT_FLICK_SCREEN",       "EVENT_UPDATE_UI_POS_CURRENT",
};
constexpr int kCommandCount = static_cast<int>(sizeof(kCommandNames) / sizeof(kCommandNames[0]));

// The time is rounded to milliseconds: 1.23456 becomes 1234.56, then 1235, then 1.235.
nlohmann::json Stamp(const char* type) {
    nlohmann::json j;
    j["frame"] = engine::Time::frameCount();
    j["time"] = std::round(engine::Time::time() * 1000.0) / 1000.0;
    j["type"] = type;
    return j;
}

}  // namespace

// any_cast matches the exact type only, so a long or a const char* ends as null. NaN and infinity
// become null too, since JSON has no number for them.
nlohmann::json PayloadJson(const std::any& payload) {
    if (!payload.has_value()) return nullptr;
    if (const float* f = std::any_cast<float>(&payload)) return std::isfinite(*f) ? nlohmann::json(*f) : nullptr;
    if (const double* d = std::any_cast<double>(&payload)) return std::isfinite(*d) ? nlohmann::json(*d) : nullptr;
    if (const int* i = std::any_cast<int>(&payload)) return *i;
    if (const bool* b = std::any_cast<bool>(&payload)) return *b;
    if (const std::string* s = std::any_cast<std::string>(&payload)) return *s;
    return nullptr;
}

const char* Trace::CommandName(int cmd) {
    return cmd >= 0 && cmd < kCommandCount ? kCommandNames[cmd] : "EVENT_UNKNOWN";
}

void Trace::State::Write(nlohmann::json j) {
    if (!writing) return;
    // Cleared so that Check cannot blame this write for an older error.
    errno = 0;
    file << j.dump() << '\n';
    Check();
}

void Trace::State::Check() {
    if (!writing || file) return;
    // Copied first, because building the message below may itself change errno.
    const int err = errno;
    error = "cannot write the trace file '" + path + "'" +
            (err != 0 ? ": " + std::error_code(err, std::generic_category()).message() : std::string());
    writing = false;
}

bool Trace::Open(const std::string& path, std::string& error) {
    // Succeeds with writing still false, which turns the recording methods into early returns.
    if (path.empty()) return true;
    mState->file.open(path, std::ios::out | std::ios::trunc);
    if (!mState->file) {
        error = "cannot write the trace file '" + path + "'";
        return false;
    }
    mState->path = path;
    mState->writing = true;
    return true;
}

void Trace::ListenToBus() {
    // Each callback holds its own reference, so the State outlives the Trace if the bus still has
    // the callbacks.
    std::shared_ptr<State> state = mState;
    for (int cmd = 0; cmd < kCommandCount; ++cmd) {
        auto command = static_cast<Zedad::EventCMD>(cmd);
        Zedad::ManagerEvent::RegEvent(command, Zedad::EventCallback([state, cmd](std::any payload) {
                                          if (cmd == static_cast<int>(Zedad::EventCMD::EVENT_UPDATE_TEXT_DISTANCE)) {
                                              ++state->distanceEvents;
                                              state->lastDistance = Zedad::PayloadAs<float>(payload, state->lastDistance);
                                          }
                                          // Only the first win or loss since ResetDistance fixes
                                          // the distance: raised at 120, it stays 120 while
                                          // lastDistance runs on to 123.
                                          if ((cmd == static_cast<int>(Zedad::EventCMD::EVENT_POPUP_WIN) ||
                                               cmd == static_cast<int>(Zedad::EventCMD::EVENT_POPUP_LOSE)) &&
                                              !state->endRaised) {
                                              state->endRaised = true;
                                              state->distanceAtEnd = state->lastDistance;
                                          }
                                          // Must stay below the bookkeeping above, which runs
                                          // without a trace file too.
                                          if (!state->writing) return;
                                          nlohmann::json j = Stamp("event");
                                          j["event"] = CommandName(cmd);
                                          j["payload"] = PayloadJson(payload);
                                          state->Write(std::move(j));
                                      }));
    }
}

// Records are built only while a file takes them: a run without a trace pays nothing for it.
void Trace::Scene(const std::string& name) {
    if (!mState->writing) return;
    nlohmann::json j = Stamp("scene");
    j["scene"] = name;
    mState->Write(std::move(j));
}

void Trace::Popup(const std::string& name) {
    if (!mState->writing) return;
    nlohmann::json j = Stamp("popup");
    j["popup"] = name;
    mState->Write(std::move(j));
}

void Trace::Round(const nlohmann::json& report) {
    if (!mState->writing) return;
    nlohmann::json j = Stamp("round");
    j["report"] = report;
    mState->Write(std::move(j));
}

void Trace::PollHud() {
    if (!mState->writing) return;
    UIGameplay* hud = UIGameplay::Instance.Get();
    // The remembered texts survive a missing HUD, so a new one records only labels that differ
    // from them.
    if (hud == nullptr || hud->IsDestroyed()) return;
    const std::pair<const char*, engine::Text*> fields[] = {
        {"txtSpeed", hud->txtSpeed.Get()},       {"txtPower", hud->txtPower.Get()},
        {"txtFuel", hud->txtFuel.Get()},         {"txtDistance", hud->txtDistance.Get()},
        {"txtCoin", hud->txtCoin.Get()},         {"txtPerPosCurrent", hud->txtPerPosCurrent.Get()},
    };
    auto& last = mState->hud;
    for (const auto& [field, text] : fields) {
        if (text == nullptr) continue;
        auto it = last.begin();
        while (it != last.end() && it->first != field) ++it;
        if (it == last.end()) {
            // Makes a label's first text count as a change, even an empty one.
            last.emplace_back(field, std::string("\x01"));  // never equal to a real text
            it = last.end() - 1;
        }
        if (it->second == text->text()) continue;
        it->second = text->text();
        nlohmann::json j = Stamp("hud");
        j["field"] = field;
        j["text"] = text->text();
        mState->Write(std::move(j));
    }
}

void Trace::EndFrame() {
    if (!mState->writing) return;
    errno = 0;
    // Lines may sit in the stream's buffer until now, so a full disk can first show here.
    mState->file.flush();
    mState->Check();
}

bool Trace::Close() {
    if (mState->writing) {
        errno = 0;
        mState->file.flush();
        mState->Check();
        // The flush may have just failed and ended the writing, and then the first reason is kept.
        if (mState->writing) {
            mState->file.close();
            mState->Check();
        }
        mState->writing = false;
    }
    // Also false for a failure in an earlier frame.
    return mState->error.empty();
}

}  // namespace digger
