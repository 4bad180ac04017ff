#pragma once
// Stand-in for the native bridge to the phone's Java side: a registry of native classes by name, with
// static methods and fields, and plain objects with methods and fields. Nothing is registered by
// default, so every class lookup answers "class not found" (null) as on a desktop. Tests and the program
// register fake classes. Class names may use '/' or '.' as the package separator. Main thread only.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace engine {

class NativeObject;
using NativeRef = std::shared_ptr<NativeObject>;
using NativeValue = std::variant<std::monostate, bool, int, std::int64_t, std::string, NativeRef>;
using NativeArgs = std::vector<NativeValue>;
using NativeMethod = std::function<NativeValue(const NativeArgs&)>;

// A failed native call (missing class, method or field, wrong type, an exception of the Java side).
class NativeError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class NativeObject {
public:
    virtual ~NativeObject() = default;

    // Adds or replaces a method. `signature` is the native type signature ("(Ljava/lang/String;)Z");
    // an empty one matches any lookup.
    NativeObject& AddMethod(std::string name, std::string signature, NativeMethod method);
    NativeObject& SetField(std::string name, NativeValue value);

    bool HasMethod(std::string_view name, std::string_view signature = {}) const;
    // Calls by name (and signature when given); a missing method throws NativeError.
    NativeValue Call(std::string_view name, const NativeArgs& args = {}) const;
    NativeValue Call(std::string_view name, std::string_view signature, const NativeArgs& args) const;
    NativeValue GetField(std::string_view name) const;  // missing: NativeError

    // Typed forms: a result of another type throws NativeError.
    template <typename T>
    T CallAs(std::string_view name, const NativeArgs& args = {}) const {
        return As<T>(Call(name, args), name);
    }
    template <typename T>
    T GetFieldAs(std::string_view name) const {
        return As<T>(GetField(name), name);
    }

    template <typename T>
    static T As(const NativeValue& value, std::string_view what) {
        if (const T* v = std::get_if<T>(&value)) return *v;
        throw NativeError("unexpected result type of " + std::string(what));
    }

private:
    struct Method {
        std::string signature;
        NativeMethod method;
    };
    const Method* Find(std::string_view name, std::string_view signature) const;

    std::map<std::string, Method, std::less<>> mMethods;
    std::map<std::string, NativeValue, std::less<>> mFields;
};

// A class: its static methods and fields are the object's methods and fields.
class NativeClass : public NativeObject {
public:
    explicit NativeClass(std::string name);
    const std::string& Name() const { return mName; }

private:
    std::string mName;
};

// A static method handle, looked up once and called many times.
struct NativeMethodId {
    std::weak_ptr<NativeClass> owner;
    std::string name;
    std::string signature;
};

class NativeBridge {
public:
    // The engine's player class whose static field "currentActivity" holds the running activity.
    static constexpr const char* kPlayerClass = "org/digger/engine/PlayerActivity";

    static void RegisterClass(std::shared_ptr<NativeClass> nativeClass);
    static void UnregisterClass(std::string_view name);
    static void ClearForTests();

    // Null when no class of that name is registered ("class not found"). Counts the lookups.
    static std::shared_ptr<NativeClass> FindClass(std::string_view name);
    static int FindClassCount(std::string_view name);

    // Empty when the class has no static method of that name and signature.
    static std::optional<NativeMethodId> GetStaticMethodID(const std::shared_ptr<NativeClass>& nativeClass,
                                                           std::string_view name, std::string_view signature);
    // Calls a looked-up method; a class unregistered since throws NativeError.
    static NativeValue CallStatic(const NativeMethodId& id, const NativeArgs& args = {});

    // The player's current activity; NativeError when there is no player class or activity.
    static NativeRef CurrentActivity();

    static std::string NormalizeName(std::string_view name);
};

// A fake phone: the player class with an activity that knows its package and version code, and the
// platform's build-version record ("android/os/Build$VERSION").
struct FakeDeviceInfo {
    std::string packageName = "com.holvext.digger";
    int versionCode = 1;
    std::string release = "13";
    int sdkInt = 33;
    std::string codename = "REL";
    std::string incremental = "1";
    std::string baseOs = "";
    std::string securityPatch = "2024-01-05";
    int previewSdkInt = 0;
};

class FakeAndroidDevice {
public:
    // Registers both classes (replacing earlier ones).
    static void Install(const FakeDeviceInfo& info = {});
};

}  // namespace engine
