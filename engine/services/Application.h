#pragma once
// What the program knows about itself and its device: version, platform, identifier, network
// reachability, and opening URLs (mail links, store pages) through a handler. All settable so tests and
// the program can describe the device; main thread only.
#include <functional>
#include <string>
#include <vector>

namespace engine {

enum class NetworkReachability { NotReachable, ReachableViaCarrierDataNetwork, ReachableViaLocalAreaNetwork };

class Application {
public:
    static const std::string& Version();  // default "1.0"
    static void SetVersion(std::string version);
    static const std::string& Platform();  // default "Linux"
    static void SetPlatform(std::string platform);
    static const std::string& Identifier();  // default "com.holvext.digger"
    static void SetIdentifier(std::string identifier);
    static NetworkReachability InternetReachability();  // default ReachableViaLocalAreaNetwork
    static void SetInternetReachability(NetworkReachability reachability);

    // Hands the URL to the handler. The default handler only records it (there is no browser or mail app
    // here); the texts may hold personal data, so nothing is logged.
    static void OpenURL(const std::string& url);
    static void SetOpenURLHandler(std::function<void(const std::string&)> handler);  // empty: record
    static const std::vector<std::string>& OpenedURLs();
    static void ClearOpenedURLs();

    // Back to the defaults above (tests).
    static void ResetForTests();
};

// The device as the crash and feedback texts describe it.
class SystemInfo {
public:
    static const std::string& DeviceModel();  // default "PC"
    static void SetDeviceModel(std::string model);
    static const std::string& OperatingSystem();  // default "Linux"
    static void SetOperatingSystem(std::string os);
    static void ResetForTests();
};

}  // namespace engine
