/*
 * Holds descriptive values for the program and the device in two process-wide states that the
 * static getters and setters share. OpenURL passes a URL to the installed handler or, with none
 * set, appends it to the list that OpenedURLs returns. A reset hook added at start-up puts both
 * states back to their defaults. Nothing here locks.
 */
#include "engine/services/Application.h"

#include <exception>

#include "engine/base/FrameHooks.h"
#include "engine/base/Log.h"

namespace engine {
namespace {
struct AppState {
    std::string version = "1.0";
    std::string platform = "Linux";
    std::string identifier = "com.holvext.digger";
    NetworkReachability reachability = NetworkReachability::ReachableViaLocalAreaNetwork;
    std::function<void(const std::string&)> openHandler;
    std::vector<std::string> opened;
};
// Built on first use, so a caller that runs during another source file's static initialisation
// still gets a constructed state.
AppState& App() {
    static AppState state;
    return state;
}
struct DeviceState {
    std::string model = "PC";
    std::string os = "Linux";
};
DeviceState& Device() {
    static DeviceState state;
    return state;
}
// The constant exists for its initialiser, which adds the hook during static initialisation
// without a call from elsewhere.
[[maybe_unused]] const bool kResetHookAdded = [] {
    AddResetHook([] {
        Application::ResetForTests();
        SystemInfo::ResetForTests();
    });
    return true;
}();
}  // namespace

const std::string& Application::Version() { return App().version; }
void Application::SetVersion(std::string version) { App().version = std::move(version); }
const std::string& Application::Platform() { return App().platform; }
void Application::SetPlatform(std::string platform) { App().platform = std::move(platform); }
const std::string& Application::Identifier() { return App().identifier; }
void Application::SetIdentifier(std::string identifier) { App().identifier = std::move(identifier); }
NetworkReachability Application::InternetReachability() { return App().reachability; }
void Application::SetInternetReachability(NetworkReachability r) { App().reachability = r; }

void Application::OpenURL(const std::string& url) {
    auto handler = App().openHandler;  // a handler may replace itself
    if (!handler) {
        App().opened.push_back(url);
        return;
    }
    // A std::exception from the handler is logged and goes no further; anything else thrown
    // reaches the caller.
    try {
        handler(url);
    } catch (const std::exception& e) {
        Debug::LogException(e, "OpenURL");
    }
}

void Application::SetOpenURLHandler(std::function<void(const std::string&)> handler) {
    App().openHandler = std::move(handler);
}
const std::vector<std::string>& Application::OpenedURLs() { return App().opened; }
void Application::ClearOpenedURLs() { App().opened.clear(); }
// Replacing the whole state also removes the installed handler and the recorded URLs.
void Application::ResetForTests() { App() = AppState{}; }

const std::string& SystemInfo::DeviceModel() { return Device().model; }
void SystemInfo::SetDeviceModel(std::string model) { Device().model = std::move(model); }
const std::string& SystemInfo::OperatingSystem() { return Device().os; }
void SystemInfo::SetOperatingSystem(std::string os) { Device().os = std::move(os); }
void SystemInfo::ResetForTests() { Device() = DeviceState{}; }

}  // namespace engine
