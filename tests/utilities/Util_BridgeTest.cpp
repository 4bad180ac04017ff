// The Android helper bridge and the build-version record, against fake native classes.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "UtilitiesTestUtil.h"
#include "engine/base/Log.h"
#include "engine/services/NativeBridge.h"
#include "engine/text/DateTime.h"
#include "utilities/Common/ZuzUrezur.h"

using namespace Utilities::Common;
using engine::NativeArgs;
using engine::NativeBridge;
using engine::NativeClass;
using engine::NativeObject;
using engine::NativeValue;

namespace {
// The fixture offers a fake Java helper that a test may or may not register, alone or together
// with a fake device. The exact lookup and config counts in the tests rely on the bridge starting
// empty each time.
class UtilBridgeTest : public UtilitiesTest {
protected:
    // State shared between a test and the fake methods: the test reads the counters and toasts,
    // and changes boot to steer the answer.
    struct Helper {
        std::shared_ptr<NativeClass> cls;
        int configCalls = 0;
        std::vector<std::string> toasts;
        std::int64_t boot = 1000;
    };
    std::shared_ptr<Helper> InstallHelper() {
        auto h = std::make_shared<Helper>();
        h->cls = std::make_shared<NativeClass>(ZuzUrezur::kClassName);
        // The lambdas capture a plain pointer because the Helper owns the class that holds them,
        // and a shared pointer would form a cycle. The test must therefore keep the returned
        // pointer while calls can still arrive.
        Helper* raw = h.get();
        // The method signatures are JNI descriptors: argument types in parentheses, then the
        // result, with V for void, Z for boolean and J for long.
        h->cls->AddMethod("config", "(Landroid/content/Context;)V", [raw](const NativeArgs& a) -> NativeValue {
                  // The call counts only if an object reference arrives as the first argument, so
                  // configCalls also proves that a context was passed.
                  if (!a.empty() && std::get_if<engine::NativeRef>(&a[0])) ++raw->configCalls;
                  return {};
              })
            .AddMethod("isAppInstalled", "(Ljava/lang/String;)Z",
                       [](const NativeArgs& a) -> NativeValue {
                           return NativeObject::As<std::string>(a.at(0), "id") == "com.other.app";
                       })
            .AddMethod("getMarketLink", "(Ljava/lang/String;)Ljava/lang/String;",
                       [](const NativeArgs& a) -> NativeValue {
                           return "market://details?id=" + NativeObject::As<std::string>(a.at(0), "id");
                       })
            .AddMethod("isOnline", "()Z", [](const NativeArgs&) -> NativeValue { return true; })
            .AddMethod("getMillisSinceBoot2", "()J", [raw](const NativeArgs&) -> NativeValue { return raw->boot; })
            .AddMethod("showToast", "(Ljava/lang/String;)V", [raw](const NativeArgs& a) -> NativeValue {
                raw->toasts.push_back(NativeObject::As<std::string>(a.at(0), "text"));
                return {};
            });
        // Registration makes the class findable by name. Until then the bridge behaves as if there
        // were no helper.
        NativeBridge::RegisterClass(h->cls);
        return h;
    }
};
}  // namespace

TEST_F(UtilBridgeTest, WithoutTheHelperEveryCallHasASafeAnswer) {
    EXPECT_FALSE(ZuzUrezur::isOnline());
    EXPECT_FALSE(ZuzUrezur::isAppInstalled("com.other.app"));
    EXPECT_EQ(ZuzUrezur::getMarketLink("x"), "");
    ZuzUrezur::showToast("nobody sees this");
    // This query does no lookup of its own: the four calls above account for the whole count of 4
    // checked next.
    EXPECT_FALSE(ZuzUrezur::adr_initialized());
    // Each call looks again, so a helper that appears later is found.
    EXPECT_EQ(NativeBridge::FindClassCount(ZuzUrezur::kClassName), 4);

    // The fallback is the platform's boot clock.
    engine::FakeClock clock(engine::DateTime(2024, 1, 1, 0, 0, 0, engine::DateTimeKind::Utc), 5000);
    // The clock starts at 5000 ms, and two seconds more give 7000.
    EXPECT_EQ(ZuzUrezur::getMillisSinceBoot(), 5000);
    clock.Advance(engine::TimeSpan::FromSeconds(2));
    EXPECT_EQ(ZuzUrezur::getMillisSinceBoot(), 7000);

    // The version code has no neutral answer and throws without a device, while the build record
    // falls back to an empty text and 0.
    EXPECT_THROW(ZuzUrezur::getVersionCode(), engine::NativeError);
    EXPECT_EQ(AndroidVersion::RELEASE(), "");
    EXPECT_EQ(AndroidVersion::SDK_INT(), 0);
}

TEST_F(UtilBridgeTest, ConnectsOnceAndForwards) {
    // The activity has to be there before the first call, because connecting passes it to config.
    engine::FakeAndroidDevice::Install();
    auto helper = InstallHelper();
    EXPECT_TRUE(ZuzUrezur::isOnline());
    EXPECT_TRUE(ZuzUrezur::isAppInstalled("com.other.app"));
    // The fake knows one package, so a false here shows that the argument really reaches the
    // helper.
    EXPECT_FALSE(ZuzUrezur::isAppInstalled("com.missing"));
    EXPECT_EQ(ZuzUrezur::getMarketLink("com.other.app"), "market://details?id=com.other.app");
    ZuzUrezur::showToast("hello");
    EXPECT_EQ(helper->toasts, std::vector<std::string>{"hello"});
    EXPECT_EQ(ZuzUrezur::getMillisSinceBoot(), 1000);
    // The boot time is asked for anew on each call. A cached value would still be 1000 here.
    helper->boot = 90000;  // the device clock runs on while the app is paused
    EXPECT_EQ(ZuzUrezur::getMillisSinceBoot(), 90000);

    EXPECT_TRUE(ZuzUrezur::adr_initialized());
    // Seven forwarded calls share one class lookup and one config call, so the connection is kept
    // after the first success.
    EXPECT_EQ(NativeBridge::FindClassCount(ZuzUrezur::kClassName), 1);
    EXPECT_EQ(helper->configCalls, 1);
}

TEST_F(UtilBridgeTest, HelperWithoutActivityStaysUnconfigured) {
    auto helper = InstallHelper();  // no player activity
    engine::LogCapture log;
    // The fake would answer true, so false shows that the call was not forwarded while config
    // could not run.
    EXPECT_FALSE(ZuzUrezur::isOnline());
    EXPECT_FALSE(ZuzUrezur::adr_initialized());
    EXPECT_EQ(helper->configCalls, 0);
    EXPECT_TRUE(log.Contains("ZuzUrezur.config"));
    engine::FakeAndroidDevice::Install();
    // The failed attempt is not final: the next call tries again, finds the activity and
    // configures the helper once.
    EXPECT_TRUE(ZuzUrezur::isOnline());
    EXPECT_EQ(helper->configCalls, 1);
}

TEST_F(UtilBridgeTest, VersionCodeAndBuildRecord) {
    engine::FakeDeviceInfo info;
    // Fields not set here keep the defaults of FakeDeviceInfo, such as REL and the patch date in
    // the combined text below.
    info.versionCode = 42;
    info.release = "14";
    info.sdkInt = 34;
    info.baseOs = "base";
    engine::FakeAndroidDevice::Install(info);
    EXPECT_EQ(ZuzUrezur::getVersionCode(), 42);
    EXPECT_EQ(AndroidVersion::VERSION_CODE(), 42);
    EXPECT_EQ(AndroidVersion::RELEASE(), "14");
    EXPECT_EQ(AndroidVersion::SDK_INT(), 34);
    // One "NAME: value" pair per line, in alphabetical order and without a final line break. The
    // version code is not part of it.
    EXPECT_EQ(AndroidVersion::ALL_VERSION(),
              "BASE_OS: base\nCODENAME: REL\nINCREMENTAL: 1\nPREVIEW_SDK_INT: 0\nRELEASE: 14\nSDK: 34\nSDK_INT: "
              "34\nSECURITY_PATCH: 2024-01-05");
}
