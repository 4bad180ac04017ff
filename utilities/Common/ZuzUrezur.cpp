/*
 * Calls static methods of a Java helper class through the native bridge and reads Android's
 * version fields, replacing failed calls with a logged error and a fallback value. Each helper
 * call first runs config, which looks up the class and hands it the activity until that has
 * succeeded once, then goes through Call and unpacks the answer. The handles sit in one static
 * record that an engine reset empties, so the next call connects anew. getVersionCode stands
 * apart: it needs no helper and lets its errors reach the caller.
 */
#include "utilities/Common/ZuzUrezur.h"

#include "engine/base/FrameHooks.h"
#include "engine/base/Log.h"
#include "engine/text/DateTime.h"

namespace Utilities::Common {

using engine::NativeBridge;
using engine::NativeError;
using engine::NativeObject;
using engine::NativeValue;

ZuzUrezur::Handles& ZuzUrezur::State() {
    static Handles handles;
    // The native registry is cleared by an engine reset; so are the handles into it.
    static const bool hooked = [] {
        // Registered from the initializer of a static, so one hook is added however often State is
        // called. It assigns to the same object, so references handed out earlier stay valid but
        // then see empty handles.
        engine::AddResetHook([] { State() = Handles{}; });
        return true;
    }();
    (void)hooked;
    return handles;
}

void ZuzUrezur::config() {
    Handles& s = State();
    if (s.initialized) return;
    std::shared_ptr<engine::NativeClass> cls = NativeBridge::FindClass(kClassName);
    if (!cls) return;
    s.class_ZuzUrezur = cls;
    // The signatures must match the Java declarations exactly: (Ljava/lang/String;)Z takes a
    // String and returns a boolean, ()J takes nothing and returns a long. An id that comes back
    // empty does not stop the setup; just that one call then falls back.
    s.method_isAppInstalled = NativeBridge::GetStaticMethodID(cls, "isAppInstalled", "(Ljava/lang/String;)Z");
    s.method_getMarketLink =
        NativeBridge::GetStaticMethodID(cls, "getMarketLink", "(Ljava/lang/String;)Ljava/lang/String;");
    s.method_isOnline = NativeBridge::GetStaticMethodID(cls, "isOnline", "()Z");
    s.method_getBootMillis = NativeBridge::GetStaticMethodID(cls, "getMillisSinceBoot2", "()J");
    s.method_showToast = NativeBridge::GetStaticMethodID(cls, "showToast", "(Ljava/lang/String;)V");
    try {
        engine::NativeRef activity = NativeBridge::CurrentActivity();
        auto configId = NativeBridge::GetStaticMethodID(cls, "config", "(Landroid/content/Context;)V");
        if (!configId) throw NativeError("the helper has no config method");
        NativeBridge::CallStatic(*configId, {activity});
    } catch (const NativeError& e) {
        // Without its activity the helper is not usable; the next call tries again.
        engine::Debug::LogError(std::string("ZuzUrezur.config: ") + e.what());
        return;
    }
    // Set last, after the helper has accepted the activity. The ids may be stored before that, but
    // Call refuses to use them while this is false.
    s.initialized = true;
}

// An empty result covers three cases: not configured, no id, or a call that threw. Just the last
// is logged here, with `what` as the method's name in the message.
std::optional<NativeValue> ZuzUrezur::Call(const std::optional<engine::NativeMethodId>& id,
                                           const engine::NativeArgs& args, const char* what) {
    if (!State().initialized || !id) return std::nullopt;
    try {
        return NativeBridge::CallStatic(*id, args);
    } catch (const NativeError& e) {
        engine::Debug::LogError(std::string("ZuzUrezur.") + what + ": " + e.what());
        return std::nullopt;
    }
}

namespace {
// T is taken from the fallback alone, so getMarketLink has to pass std::string() and not a
// literal. An answer holding another type also gives the fallback, without an exception.
template <class T>
T Or(const std::optional<NativeValue>& v, T fallback) {
    if (v)
        if (const T* p = std::get_if<T>(&*v)) return *p;
    return fallback;
}
}  // namespace

bool ZuzUrezur::isAppInstalled(const std::string& pAppPackage) {
    // Must come before the id is read: on the first call the id is still empty until config has
    // filled it.
    config();
    return Or(Call(State().method_isAppInstalled, {pAppPackage}, "isAppInstalled"), false);
}

std::string ZuzUrezur::getMarketLink(const std::string& pAppPackage) {
    config();
    return Or(Call(State().method_getMarketLink, {pAppPackage}, "getMarketLink"), std::string());
}

bool ZuzUrezur::isOnline() {
    config();
    return Or(Call(State().method_isOnline, {}, "isOnline"), false);
}

void ZuzUrezur::showToast(const std::string& pMessage) {
    config();
    Call(State().method_showToast, {pMessage}, "showToast");
}

std::int64_t ZuzUrezur::getMillisSinceBoot() {
    config();
    // A long answer is returned as it is and an int is widened. An answer of 0 counts as valid;
    // the engine clock steps in when there is no answer or it has another type.
    if (auto v = Call(State().method_getBootMillis, {}, "getMillisSinceBoot")) {
        if (const auto* ms = std::get_if<std::int64_t>(&*v)) return *ms;
        if (const auto* ms = std::get_if<int>(&*v)) return *ms;
    }
    return engine::Clock::BootMilliseconds();
}

int ZuzUrezur::getVersionCode() {
    engine::NativeRef activity = NativeBridge::CurrentActivity();
    engine::NativeRef pm = activity->CallAs<engine::NativeRef>("getPackageManager");
    const std::string package = activity->CallAs<std::string>("getPackageName");
    if (!pm) throw NativeError("no package manager");
    // The 0 is the flags argument: no optional package details are requested, and versionCode is
    // present without them.
    engine::NativeRef info = pm->CallAs<engine::NativeRef>("getPackageInfo", {package, 0});
    if (!info) throw NativeError("no package info for " + package);
    return info->GetFieldAs<int>("versionCode");
}

}  // namespace Utilities::Common

namespace {
std::shared_ptr<engine::NativeClass> VersionClass() {
    // Held once found; looked up again only while it is missing (or was unregistered).
    static std::weak_ptr<engine::NativeClass> held;
    std::shared_ptr<engine::NativeClass> cls = held.lock();
    if (!cls) {
        // The dollar sign is Java's binary form for a nested class, here VERSION inside Build.
        cls = engine::NativeBridge::FindClass("android.os.Build$VERSION");
        // The weak reference does not keep the class alive. A null result leaves it empty, so a
        // failed lookup is repeated on the next call.
        held = cls;
    }
    return cls;
}
}  // namespace

// A missing class gives an empty text silently, while a failed read of the field is logged.
std::string AndroidVersion::Text(const char* field) {
    auto cls = VersionClass();
    if (!cls) return std::string();
    try {
        return cls->GetFieldAs<std::string>(field);
    } catch (const engine::NativeError& e) {
        engine::Debug::LogError(std::string("AndroidVersion.") + field + ": " + e.what());
        return std::string();
    }
}

// 0 also stands for "could not be read", so a check such as SDK_INT() >= 23 is then false.
int AndroidVersion::Number(const char* field) {
    auto cls = VersionClass();
    if (!cls) return 0;
    try {
        return cls->GetFieldAs<int>(field);
    } catch (const engine::NativeError& e) {
        engine::Debug::LogError(std::string("AndroidVersion.") + field + ": " + e.what());
        return 0;
    }
}

std::string AndroidVersion::BASE_OS() { return Text("BASE_OS"); }
std::string AndroidVersion::CODENAME() { return Text("CODENAME"); }
std::string AndroidVersion::INCREMENTAL() { return Text("INCREMENTAL"); }
int AndroidVersion::PREVIEW_SDK_INT() { return Number("PREVIEW_SDK_INT"); }
std::string AndroidVersion::RELEASE() { return Text("RELEASE"); }
std::string AndroidVersion::SDK() { return Text("SDK"); }
int AndroidVersion::SDK_INT() { return Number("SDK_INT"); }
std::string AndroidVersion::SECURITY_PATCH() { return Text("SECURITY_PATCH"); }

// One "label: value" line per field, without a final newline. A field that cannot be read keeps
// its label, followed by nothing or by 0.
std::string AndroidVersion::ALL_VERSION() {
    return "BASE_OS: " + BASE_OS() + "\nCODENAME: " + CODENAME() + "\nINCREMENTAL: " + INCREMENTAL() +
           "\nPREVIEW_SDK_INT: " + std::to_string(PREVIEW_SDK_INT()) + "\nRELEASE: " + RELEASE() + "\nSDK: " + SDK() +
           "\nSDK_INT: " + std::to_string(SDK_INT()) + "\nSECURITY_PATCH: " + SECURITY_PATCH();
}
