/*
 * Checks SDK setup, URL opening and version data, a bridge to fake native classes, mail sending
 * and values kept in obscured form. Handlers, a fake device and a recording transport take the
 * place of browser, phone and mail server. SDK, application, bridge and mail client hold static
 * state, so their tests reset it before and after, by hand or in a fixture. The obscured types are
 * plain values and need no reset.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <limits>

#include "engine/base/Log.h"
#include "engine/services/Application.h"
#include "engine/services/Mail.h"
#include "engine/services/NativeBridge.h"
#include "engine/services/Obscured.h"
#include "engine/services/PublisherSdk.h"

using namespace engine;

TEST(PublisherSdk, SetsUpOnceHoweverOftenCalled) {
    PublisherSdk::ResetForTests();
    int setups = 0;
    // The handler counts real setups while InitializeCalls counts requests, so two calls must give
    // 2 requests and 1 setup.
    PublisherSdk::SetSetupHandler([&] { ++setups; });
    EXPECT_FALSE(PublisherSdk::IsInitialized());
    PublisherSdk::Initialize();
    PublisherSdk::Initialize();
    EXPECT_TRUE(PublisherSdk::IsInitialized());
    EXPECT_EQ(setups, 1);
    EXPECT_EQ(PublisherSdk::InitializeCalls(), 2);
    PublisherSdk::ResetForTests();
}

TEST(Application, OpenURLRecordsByDefaultAndGoesThroughHandler) {
    Application::ResetForTests();
    Application::OpenURL("mailto:a@b.c?subject=x");
    ASSERT_EQ(Application::OpenedURLs().size(), 1u);
    EXPECT_EQ(Application::OpenedURLs()[0], "mailto:a@b.c?subject=x");

    std::string seen;
    Application::SetOpenURLHandler([&](const std::string& url) { seen = url; });
    Application::OpenURL("https://store/app");
    EXPECT_EQ(seen, "https://store/app");
    // Once a handler is set it gets the URL instead of the record, which stays at one entry.
    EXPECT_EQ(Application::OpenedURLs().size(), 1u);

    LogCapture log;
    // An exception from the handler is caught and logged, so it does not reach the caller of
    // OpenURL.
    Application::SetOpenURLHandler([](const std::string&) { throw std::runtime_error("no browser"); });
    Application::OpenURL("https://x");
    EXPECT_TRUE(log.Contains(LogType::Exception, "no browser"));

    Application::SetInternetReachability(NetworkReachability::NotReachable);
    EXPECT_EQ(Application::InternetReachability(), NetworkReachability::NotReachable);
    Application::SetVersion("2.3");
    EXPECT_EQ(Application::Version(), "2.3");
    Application::ResetForTests();
    EXPECT_EQ(Application::Version(), "1.0");
    EXPECT_TRUE(Application::OpenedURLs().empty());
}

class NativeBridgeTest : public ::testing::Test {
protected:
    void SetUp() override { NativeBridge::ClearForTests(); }
    void TearDown() override { NativeBridge::ClearForTests(); }
};

TEST_F(NativeBridgeTest, ClassNotFoundByDefault) {
    EXPECT_EQ(NativeBridge::FindClass("com/holvext/game/util/ZuzUrezur"), nullptr);
    // Slashes and dots spell the same class: the lookup made with slashes is counted under the
    // dotted name, and failed lookups count too.
    EXPECT_EQ(NativeBridge::FindClassCount("com.holvext.game.util.ZuzUrezur"), 1);
    // With no device installed this throws instead of returning null, unlike FindClass.
    EXPECT_THROW(NativeBridge::CurrentActivity(), NativeError);
}

TEST_F(NativeBridgeTest, FakeClassStaticMethodsBySignature) {
    auto helper = std::make_shared<NativeClass>("com/holvext/game/util/ZuzUrezur");
    std::string toast;
    // Signatures use the JNI form: ()Z takes nothing and returns a boolean, ()J returns a 64-bit
    // integer, and (Ljava/lang/String;)V takes a string and returns nothing. The C++ type a lambda
    // returns has to fit, hence the explicit int64_t.
    helper->AddMethod("isOnline", "()Z", [](const NativeArgs&) -> NativeValue { return true; })
        .AddMethod("getMillisSinceBoot2", "()J", [](const NativeArgs&) -> NativeValue { return std::int64_t{5000}; })
        .AddMethod("showToast", "(Ljava/lang/String;)V", [&](const NativeArgs& a) -> NativeValue {
            // The name "text" goes along with the argument, and at(0) throws when the caller
            // passed none.
            toast = NativeObject::As<std::string>(a.at(0), "text");
            return {};
        });
    NativeBridge::RegisterClass(helper);

    auto found = NativeBridge::FindClass("com/holvext/game/util/ZuzUrezur");
    // The bridge hands out the registered instance itself, so helper and found share one class.
    ASSERT_EQ(found, helper);
    auto online = NativeBridge::GetStaticMethodID(found, "isOnline", "()Z");
    ASSERT_TRUE(online);
    EXPECT_EQ(std::get<bool>(NativeBridge::CallStatic(*online)), true);
    auto boot = NativeBridge::GetStaticMethodID(found, "getMillisSinceBoot2", "()J");
    EXPECT_EQ(std::get<std::int64_t>(NativeBridge::CallStatic(*boot)), 5000);
    NativeBridge::CallStatic(*NativeBridge::GetStaticMethodID(found, "showToast", "(Ljava/lang/String;)V"),
                             {std::string("hi")});
    EXPECT_EQ(toast, "hi");

    EXPECT_FALSE(NativeBridge::GetStaticMethodID(found, "isOnline", "()I"));  // wrong signature
    // An unknown method gives an empty result, not an exception.
    EXPECT_FALSE(NativeBridge::GetStaticMethodID(found, "getMarketLink", ""));
    // CallAs does not convert: the method returns a bool, so asking for an int throws.
    EXPECT_THROW(helper->CallAs<int>("isOnline"), NativeError);  // wrong result type

    // A handle outliving its class fails clearly instead of touching freed memory.
    NativeBridge::UnregisterClass("com.holvext.game.util.ZuzUrezur");
    // The registry, found and helper each kept the class alive. All three must let go before the
    // handle has nothing left to call, and the handle itself does not count as an owner.
    found.reset();
    helper.reset();
    EXPECT_THROW(NativeBridge::CallStatic(*online), NativeError);
}

TEST_F(NativeBridgeTest, FakeDeviceAnswersVersionCodeAndBuildFields) {
    FakeDeviceInfo info;
    info.versionCode = 42;
    // The installed device answers through a chain of objects: the activity gives the package
    // manager and the package name, and both together give the package info.
    FakeAndroidDevice::Install(info);
    auto activity = NativeBridge::CurrentActivity();
    auto pm = activity->CallAs<NativeRef>("getPackageManager");
    const auto name = activity->CallAs<std::string>("getPackageName");
    auto packageInfo = pm->CallAs<NativeRef>("getPackageInfo", {name, 0});
    EXPECT_EQ(packageInfo->GetFieldAs<int>("versionCode"), 42);
    // Only the device's own package name is known; another name throws.
    EXPECT_THROW(pm->Call("getPackageInfo", {std::string("other.app"), 0}), NativeError);

    auto version = NativeBridge::FindClass("android.os.Build$VERSION");
    ASSERT_TRUE(version);
    // The test set just the version code, so 33 and "13" are the defaults of FakeDeviceInfo.
    EXPECT_EQ(version->GetFieldAs<int>("SDK_INT"), 33);
    EXPECT_EQ(version->GetFieldAs<std::string>("RELEASE"), "13");
    EXPECT_THROW(version->GetField("NOPE"), NativeError);
}

class MailTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Resetting has to come first, as transport and settings are installed afterwards. The
        // fixture shares ownership of the transport with the client, so a test can read what was
        // sent.
        MailClient::ResetForTests();
        transport = std::make_shared<RecordingMailTransport>();
        MailClient::SetTransport(transport);
        MailClient::SetSettings({"mail.example.org", 587, "bot@example.org", "hunter2-secret", true, 30.0f});
    }
    void TearDown() override { MailClient::ResetForTests(); }
    std::shared_ptr<RecordingMailTransport> transport;
    // Tests that need a variant copy this message and change one field, so a refusal has a single
    // cause.
    MailMessage message{"bot@example.org", "dev@example.org", {"qa@example.org"}, "_CRASH_", "line1\nline2"};
};

TEST_F(MailTest, SendsThroughConfiguredServerWithGivenLogin) {
    LogCapture log;
    // The login passed here replaces the configured user and password for this mail, while host
    // and port still come from the settings.
    ASSERT_TRUE(MailClient::Send(message, "template@example.org", "tpl-pass").ok);
    ASSERT_EQ(transport->SentMails().size(), 1u);
    const auto& sent = transport->SentMails()[0];
    EXPECT_EQ(sent.settings.host, "mail.example.org");
    EXPECT_EQ(sent.settings.port, 587);
    EXPECT_EQ(sent.settings.user, "template@example.org");
    EXPECT_EQ(sent.settings.password, "tpl-pass");
    EXPECT_EQ(sent.message.cc, std::vector<std::string>{"qa@example.org"});

    // The error text contains the configured password. The loop then checks each log entry,
    // including those of the first send, for both passwords.
    transport->FailWith("auth failed for hunter2-secret");
    EXPECT_FALSE(MailClient::Send(message).ok);
    for (const auto& e : log.Entries()) {
        EXPECT_EQ(e.text.find("hunter2-secret"), std::string::npos) << e.text;
        EXPECT_EQ(e.text.find("tpl-pass"), std::string::npos) << e.text;
    }
}

TEST_F(MailTest, RefusesUnsafeOrIncompleteMail) {
    LogCapture log;
    MailMessage injected = message;
    // A line break in the subject would start a new mail header, here a Bcc line, so the mail is
    // refused.
    injected.subject = "hi\r\nBcc: victim@example.org";
    EXPECT_FALSE(MailClient::Send(injected).ok);
    MailMessage noRecipient = message;
    noRecipient.to.clear();
    EXPECT_FALSE(MailClient::Send(noRecipient).ok);
    // Clearing the settings must come after the other two cases, or those could fail for lack of a
    // server instead of their own fault.
    MailClient::SetSettings({});
    const MailResult unconfigured = MailClient::Send(message);
    EXPECT_FALSE(unconfigured.ok);
    EXPECT_EQ(unconfigured.error, "mail server not configured");
    EXPECT_TRUE(transport->SentMails().empty());
    // One error for each of the three refused mails.
    EXPECT_EQ(log.Count(LogType::Error), 3u);
}

TEST(MailSettings, ReadFromEnvironment) {
    setenv("DIGGER_MAIL_HOST", "smtp.local", 1);
    setenv("DIGGER_MAIL_USER", "u", 1);
    setenv("DIGGER_MAIL_PASSWORD", "p", 1);
    // The highest port number is 65535, so 70000 cannot be used.
    setenv("DIGGER_MAIL_PORT", "70000", 1);
    LogCapture log;
    MailSettings s = MailSettings::FromEnvironment();
    EXPECT_EQ(s.host, "smtp.local");
    EXPECT_EQ(s.user, "u");
    EXPECT_EQ(s.password, "p");
    EXPECT_EQ(s.port, 587);  // out of range: default kept, logged
    EXPECT_TRUE(log.Contains(LogType::Error, "DIGGER_MAIL_PORT"));
    // Environment variables belong to the whole process. The checks above are EXPECT, which do not
    // leave the test, so these lines run even after a failure.
    unsetenv("DIGGER_MAIL_HOST");
    unsetenv("DIGGER_MAIL_USER");
    unsetenv("DIGGER_MAIL_PASSWORD");
    unsetenv("DIGGER_MAIL_PORT");
}

TEST(Obscured, ConvertsBothWaysAndHidesThePlainBits) {
    ObscuredInt coins = 1234567;
    int plain = coins;
    EXPECT_EQ(plain, 1234567);
    // The low 32 bits are compared on their own, so the plain number must not show up there even
    // if the upper bits differ.
    EXPECT_NE(coins.RawBits() & 0xffffffffu, 1234567u);
    ObscuredInt copy = coins;
    EXPECT_EQ(static_cast<int>(copy), 1234567);
    EXPECT_NE(copy.RawBits(), coins.RawBits());  // each holder has its own key

    coins += 10;
    ++coins;
    // 1234567 + 10 + 1 = 1234578.
    EXPECT_EQ(coins, 1234578);
    ObscuredInt top = std::numeric_limits<int>::max();
    // On a plain int this step would be undefined behaviour; here the largest value becomes the
    // smallest.
    ++top;  // wraps instead of overflowing
    EXPECT_EQ(top, std::numeric_limits<int>::min());

    for (bool v : {false, true}) {
        ObscuredBool flag = v;
        EXPECT_EQ(static_cast<bool>(flag), v);
        flag = !flag;
        EXPECT_EQ(static_cast<bool>(flag), !v);
    }
    ObscuredFloat f = 1.5f;
    EXPECT_EQ(static_cast<float>(f), 1.5f);
    // Default construction must read as 0, just like an explicit zero.
    ObscuredInt zero;
    EXPECT_EQ(zero, 0);
}
