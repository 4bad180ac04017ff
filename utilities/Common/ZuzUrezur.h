#pragma once
// The bridge to the maker's Android helper plugin (a Java class of static methods): found once through
// the native interface, handed the running activity once, then used for five calls. The app's version
// code comes from the platform's package manager. Main thread only.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "engine/services/NativeBridge.h"

namespace Utilities::Common {

class ZuzUrezur {
public:
    static constexpr const char* kClassName = "com/holvext/game/util/ZuzUrezur";

    // Connects once; a missing helper class leaves the bridge unconfigured (the next call tries again).
    static void config();
    static bool adr_initialized() { return State().initialized; }

    // Without the helper (no Android, or a failed call, logged): false, "", false, nothing shown.
    static bool isAppInstalled(const std::string& pAppPackage);
    static std::string getMarketLink(const std::string& pAppPackage);
    static bool isOnline();
    static void showToast(const std::string& pMessage);
    // Milliseconds since the device booted; without the helper, the platform's boot clock.
    static std::int64_t getMillisSinceBoot();
    // The running app's version code; failures of the platform calls (no activity, an unknown package)
    // pass to the caller as engine::NativeError.
    static int getVersionCode();

private:
    struct Handles {
        bool initialized = false;
        std::shared_ptr<engine::NativeClass> class_ZuzUrezur;
        std::optional<engine::NativeMethodId> method_isAppInstalled;
        std::optional<engine::NativeMethodId> method_getMarketLink;
        std::optional<engine::NativeMethodId> method_isOnline;
        std::optional<engine::NativeMethodId> method_getBootMillis;
        std::optional<engine::NativeMethodId> method_showToast;
    };
    static Handles& State();
    // The helper's answer, or none when unconfigured or the call failed (logged).
    static std::optional<engine::NativeValue> Call(const std::optional<engine::NativeMethodId>& id,
                                                   const engine::NativeArgs& args, const char* what);
};

}  // namespace Utilities::Common

// The platform's build-version record, read on every access (empty texts and 0 off Android).
class AndroidVersion {
public:
    static std::string BASE_OS();
    static std::string CODENAME();
    static std::string INCREMENTAL();
    static int PREVIEW_SDK_INT();
    static std::string RELEASE();
    static std::string SDK();
    static int SDK_INT();
    static std::string SECURITY_PATCH();
    static std::string ALL_VERSION();
    static int VERSION_CODE() { return Utilities::Common::ZuzUrezur::getVersionCode(); }

private:
    static std::string Text(const char* field);
    static int Number(const char* field);
};
