/*
 * Keeps one process-wide table of fake native classes and answers class, method and field lookups
 * from it. A static call goes from FindClass to GetStaticMethodID, which returns a handle, and
 * then to CallStatic, which looks the method up again by name. Failed calls and field reads throw
 * NativeError, while a missing class or method ID comes back empty. FakeAndroidDevice::Install
 * fills the table with a small phone, and a reset hook empties it.
 */
#include "engine/services/NativeBridge.h"

#include <unordered_map>

#include "engine/base/FrameHooks.h"

namespace engine {
namespace {
// Both maps are keyed by the slash form of the name, so a.B and a/B share one class and one count.
struct Registry {
    std::unordered_map<std::string, std::shared_ptr<NativeClass>> classes;
    std::unordered_map<std::string, int> lookups;
};
Registry& Reg() {
    static Registry registry;
    return registry;
}
[[maybe_unused]] const bool kResetHookAdded = [] {
    AddResetHook([] { NativeBridge::ClearForTests(); });
    return true;
}();
}  // namespace

NativeObject& NativeObject::AddMethod(std::string name, std::string signature, NativeMethod method) {
    // The name alone is the key, so a second signature under one name replaces the first; there
    // are no overloads.
    mMethods[std::move(name)] = Method{std::move(signature), std::move(method)};
    return *this;
}

NativeObject& NativeObject::SetField(std::string name, NativeValue value) {
    mFields[std::move(name)] = std::move(value);
    return *this;
}

const NativeObject::Method* NativeObject::Find(std::string_view name, std::string_view signature) const {
    auto it = mMethods.find(name);
    if (it == mMethods.end()) return nullptr;
    const Method& m = it->second;
    if (!signature.empty() && !m.signature.empty() && m.signature != signature) return nullptr;
    // An empty std::function counts as a missing method, so Call throws NativeError and not
    // std::bad_function_call.
    return m.method ? &m : nullptr;
}

bool NativeObject::HasMethod(std::string_view name, std::string_view signature) const {
    return Find(name, signature) != nullptr;
}

NativeValue NativeObject::Call(std::string_view name, const NativeArgs& args) const { return Call(name, {}, args); }

NativeValue NativeObject::Call(std::string_view name, std::string_view signature, const NativeArgs& args) const {
    const Method* m = Find(name, signature);
    if (!m) throw NativeError("method not found: " + std::string(name) + std::string(signature));
    return m->method(args);
}

NativeValue NativeObject::GetField(std::string_view name) const {
    auto it = mFields.find(name);
    if (it == mFields.end()) throw NativeError("field not found: " + std::string(name));
    return it->second;
}

NativeClass::NativeClass(std::string name) : mName(NativeBridge::NormalizeName(name)) {}

std::string NativeBridge::NormalizeName(std::string_view name) {
    std::string out(name);
    for (char& c : out) {
        if (c == '.') c = '/';
    }
    return out;
}

void NativeBridge::RegisterClass(std::shared_ptr<NativeClass> nativeClass) {
    if (!nativeClass) return;
    Reg().classes[nativeClass->Name()] = std::move(nativeClass);
}

void NativeBridge::UnregisterClass(std::string_view name) { Reg().classes.erase(NormalizeName(name)); }

void NativeBridge::ClearForTests() { Reg() = Registry{}; }

std::shared_ptr<NativeClass> NativeBridge::FindClass(std::string_view name) {
    const std::string key = NormalizeName(name);
    auto& reg = Reg();
    // Counted before the search, so misses count too, as do the lookups CurrentActivity makes.
    ++reg.lookups[key];
    auto it = reg.classes.find(key);
    return it == reg.classes.end() ? nullptr : it->second;
}

int NativeBridge::FindClassCount(std::string_view name) {
    auto& lookups = Reg().lookups;
    auto it = lookups.find(NormalizeName(name));
    return it == lookups.end() ? 0 : it->second;
}

std::optional<NativeMethodId> NativeBridge::GetStaticMethodID(const std::shared_ptr<NativeClass>& nativeClass,
                                                              std::string_view name, std::string_view signature) {
    if (!nativeClass || !nativeClass->HasMethod(name, signature)) return std::nullopt;
    // The ID holds a weak reference and the names, not a pointer to the method, so a method
    // replaced later is the one CallStatic runs.
    return NativeMethodId{nativeClass, std::string(name), std::string(signature)};
}

NativeValue NativeBridge::CallStatic(const NativeMethodId& id, const NativeArgs& args) {
    // Locking keeps the class alive during the call. The handle expires with the last shared
    // owner, so a caller still holding the class can call it after UnregisterClass.
    auto owner = id.owner.lock();
    if (!owner) throw NativeError("class unloaded: " + id.name);
    return owner->Call(id.name, id.signature, args);
}

NativeRef NativeBridge::CurrentActivity() {
    auto player = FindClass(kPlayerClass);
    if (!player) throw NativeError(std::string("class not found: ") + kPlayerClass);
    // A missing field or a value of another type throws inside GetFieldAs; the check below catches
    // a reference that is null.
    auto activity = player->GetFieldAs<NativeRef>("currentActivity");
    if (!activity) throw NativeError("no current activity");
    return activity;
}

void FakeAndroidDevice::Install(const FakeDeviceInfo& info) {
    auto packageManager = std::make_shared<NativeObject>();
    // The lambda copies info, because it can run long after the caller's object is gone.
    packageManager->AddMethod("getPackageInfo", "(Ljava/lang/String;I)Landroid/content/pm/PackageInfo;",
                              [info](const NativeArgs& args) -> NativeValue {
                                  const std::string name =
                                      args.empty() ? std::string() : NativeObject::As<std::string>(args[0], "name");
                                  if (name != info.packageName) throw NativeError("NameNotFoundException: " + name);
                                  auto packageInfo = std::make_shared<NativeObject>();
                                  packageInfo->SetField("versionCode", info.versionCode);
                                  packageInfo->SetField("packageName", info.packageName);
                                  return NativeRef(packageInfo);
                              });
    auto activity = std::make_shared<NativeObject>();
    activity->AddMethod("getPackageManager", "()Landroid/content/pm/PackageManager;",
                        [packageManager](const NativeArgs&) -> NativeValue { return NativeRef(packageManager); });
    activity->AddMethod("getPackageName", "()Ljava/lang/String;",
                        [name = info.packageName](const NativeArgs&) -> NativeValue { return name; });

    auto player = std::make_shared<NativeClass>(NativeBridge::kPlayerClass);
    player->SetField("currentActivity", NativeRef(activity));
    NativeBridge::RegisterClass(player);

    auto version = std::make_shared<NativeClass>("android/os/Build$VERSION");
    // The SDK level is stored twice, as text and as a number: with sdkInt 33, SDK holds the string
    // 33 and SDK_INT the int 33, so reading SDK as an int throws.
    version->SetField("BASE_OS", info.baseOs)
        .SetField("CODENAME", info.codename)
        .SetField("INCREMENTAL", info.incremental)
        .SetField("PREVIEW_SDK_INT", info.previewSdkInt)
        .SetField("RELEASE", info.release)
        .SetField("SDK", std::to_string(info.sdkInt))
        .SetField("SDK_INT", info.sdkInt)
        .SetField("SECURITY_PATCH", info.securityPatch);
    NativeBridge::RegisterClass(version);
}

}  // namespace engine
