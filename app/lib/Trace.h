#pragma once
// Watches the run: every bus event and every change of a HUD label, the scenes loaded and the popups
// shown. Optionally writes them as JSON lines (one object per line).
#include <any>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace digger {

class Trace {
public:
    // Opens `path` for writing; an empty path records nothing to a file. False (with `error` set) when
    // the file cannot be written.
    bool Open(const std::string& path, std::string& error);
    // Listens to every bus command (once per process state; call after the content is registered).
    void ListenToBus();

    void Scene(const std::string& name);
    void Popup(const std::string& name);
    void Round(const nlohmann::json& report);
    // Compares the HUD labels with their last texts and records the changes.
    void PollHud();

    // The payload of the latest EVENT_UPDATE_TEXT_DISTANCE, and how many were raised.
    float lastDistance() const { return mState->lastDistance; }
    int distanceEvents() const { return mState->distanceEvents; }
    // The distance when the latest win or loss was raised (the drill runs on until the popup shows).
    float distanceAtEnd() const { return mState->distanceAtEnd; }
    bool endRaised() const { return mState->endRaised; }
    void ResetDistance() {
        mState->lastDistance = 0;
        mState->distanceAtEnd = 0;
        mState->endRaised = false;
    }
    // Hands the frame's lines to the file, so a run that is cut short keeps every finished frame.
    void EndFrame();
    // Closes the file; false when some of the trace could not be written (see error()).
    bool Close();
    // Why writing the trace failed; empty while it has not.
    const std::string& error() const { return mState->error; }

    static const char* CommandName(int cmd);

private:
    struct State {
        std::ofstream file;
        std::string path;
        bool writing = false;
        std::string error;
        float lastDistance = 0;
        int distanceEvents = 0;
        float distanceAtEnd = 0;
        bool endRaised = false;
        std::vector<std::pair<std::string, std::string>> hud;  // field, last text
        void Write(nlohmann::json j);
        // Stops writing with the reason when the file has failed.
        void Check();
    };
    std::shared_ptr<State> mState = std::make_shared<State>();
};

// A bus payload as JSON (numbers, truth values and texts; null for none or another type).
nlohmann::json PayloadJson(const std::any& payload);

}  // namespace digger
