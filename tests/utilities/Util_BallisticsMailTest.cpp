// Ballistics, intercepts and the mail helpers.
#include <cmath>
#include <memory>
#include <string>

#include "UtilitiesTestUtil.h"
#include "engine/base/Log.h"
#include "engine/physics/Physics.h"
#include "engine/services/Application.h"
#include "engine/services/Mail.h"
#include "engine/services/NativeBridge.h"
#include "engine/text/DateTime.h"
#include "utilities/Common/EmailHelper.h"
#include "utilities/Common/ProjectileHelper.h"

using namespace Utilities::Common;
using engine::Vector2;
using engine::Vector3;

namespace {
// Sets gravity to 10 so that the expected values come out as round numbers, such as a reach of 20
// * 20 / 10 = 40.
class UtilBallisticsMailTest : public UtilitiesTest {
protected:
    void SetUp() override {
        UtilitiesTest::SetUp();
        // Set after the base class's SetUp, so that nothing done there can replace it.
        engine::Physics::SetGravity({0, -10, 0});
    }
};
}  // namespace

TEST_F(UtilBallisticsMailTest, LaunchAngleSpeedAndFlight) {
    float hi = 0, lo = 0;
    // v = 20, x = 20, y = 0: sin(2a) = g x / v^2 = 0.5, a = 15 or 75 degrees.
    ASSERT_TRUE(ProjectileHelper::CalcLaunchAngle(20, 20, 0, hi, lo));
    // The angles come back in radians, hence the conversion, whereas the functions below take
    // degrees.
    EXPECT_NEAR(hi * 180.0f / 3.14159265f, 75.0f, 1e-2f);
    EXPECT_NEAR(lo * 180.0f / 3.14159265f, 15.0f, 1e-2f);
    // Beyond reach: v^2 / g = 40.
    EXPECT_FALSE(ProjectileHelper::CalcLaunchAngle(20, 41, 0, hi, lo));
    // The output is overwritten on failure too, so a caller that ignores the return value gets
    // NaN, not the old angle.
    EXPECT_TRUE(std::isnan(hi));

    // At 45 degrees sin(2a) is 1, so v^2 = 10 * 40 = 400.
    EXPECT_NEAR(ProjectileHelper::CalcLaunchSpeed(40, 0, 45), 20.0f, 1e-3f);
    EXPECT_NEAR(ProjectileHelper::CalcTimeOfFlight(20, 30, 0), 2.0f, 1e-4f);  // 2 v sin a / g

    auto pts = ProjectileHelper::CalcProjectileArcPoints(Vector3(1, 2, 0), 40, -1, 10, 20, 45);
    // Ten segments need eleven points, as both ends are included.
    ASSERT_EQ(pts.size(), 11u);
    EXPECT_FLOAT_EQ(pts.front().x, 1.0f);
    EXPECT_FLOAT_EQ(pts.front().y, 2.0f);
    // The -1 turns the arc towards negative x: 1 - 40 = -39.
    EXPECT_NEAR(pts.back().x, -39.0f, 1e-3f);
    EXPECT_NEAR(pts.back().y, 2.0f, 1e-3f);  // lands at launch height
    // The middle point of the arc: 400 * 0.5 / 20 = 10 above the launch height of 2.
    EXPECT_NEAR(pts[5].y, 12.0f, 1e-3f);     // apex: v^2 sin^2 a / 2g
    auto between = ProjectileHelper::CalcProjectileArcPoints(Vector3(0, 0, 0), Vector3(-3, 4, 0), 2, 20, 45);
    EXPECT_NEAR(between.back().x, -5.0f, 1e-4f);  // the straight-line distance, towards the end's side

    Vector2 p = ProjectileHelper::GetPoint(Vector3::Zero(), 1, 1.0f, 20, 30);
    EXPECT_NEAR(p.x, 20.0f * std::cos(3.14159265f / 6.0f), 1e-3f);
    // After one second the rise is 20 * 0.5 = 10 and the fall is half of gravity, 5.
    EXPECT_NEAR(p.y, 10.0f - 5.0f, 1e-3f);

    engine::LogCapture log;
    // Zero segments must not divide by zero; one point is still returned, so the list is not
    // empty.
    EXPECT_EQ(ProjectileHelper::CalcProjectileArcPoints(Vector3(1, 2, 0), 40, 1, 0, 20, 45).size(), 1u);
    EXPECT_FLOAT_EQ(ProjectileHelper::CalcTimeOfFlight(20, 30, 0, 0.0f), 0.0f);
}

TEST_F(UtilBallisticsMailTest, LaunchVelocityReachesTheTarget) {
    const Vector3 start(0, 0, 0), target(30, 0, 40);  // 50 away on level ground
    Vector3 v = ProjectileHelper::CalcProjectileVelocity(start, target, 45);
    // Level range v^2 sin(2a) / g = 50.
    EXPECT_NEAR(v.Magnitude(), std::sqrt(500.0f), 1e-2f);
    // At 45 degrees the vertical part is the speed times the square root of one half.
    EXPECT_NEAR(v.y, v.Magnitude() * std::sqrt(0.5f), 1e-2f);
    // The horizontal part keeps the direction to the target, 30 to 40.
    EXPECT_NEAR(v.x / v.z, 0.75f, 1e-4f);
    engine::LogCapture log;
    // A flat shot cannot cover level ground under gravity, so a zero vector stands for no
    // solution.
    EXPECT_EQ(ProjectileHelper::CalcProjectileVelocity(start, target, 0), Vector3::Zero());
}

TEST_F(UtilBallisticsMailTest, InterceptsAndElevation) {
    EXPECT_FLOAT_EQ(TrajectoryHelper::CalcInterceptTime(10, {10, 0, 0}, {0, 0, 0}), 0.0f);  // at rest
    // Target 10 ahead moving across at 6, shot at 10: |p + v t| = 10 t gives t = 1.25.
    const float t = TrajectoryHelper::CalcInterceptTime(10, {10, 0, 0}, {0, 6, 0});
    // Squaring gives 100 + 36 t^2 = 100 t^2, so t^2 = 100 / 64.
    EXPECT_NEAR(t, 1.25f, 1e-4f);
    const Vector3 aim = TrajectoryHelper::CalcInterceptPos({0, 0, 0}, {0, 0, 0}, 10, {10, 0, 0}, {0, 6, 0});
    // The aim point is where the target will be by then: 6 * 1.25 = 7.5.
    EXPECT_NEAR(aim.y, 7.5f, 1e-3f);
    // Shot as fast as the target: the linear case.
    EXPECT_GT(TrajectoryHelper::CalcInterceptTime(6, {-10, 0, 0}, {6, 0, 0}), 0.0f);
    // Zero shot speed never catches a target moving away.
    EXPECT_EQ(TrajectoryHelper::CalcInterceptPos({0, 0, 0}, {10, 0, 0}, {1, 0, 0}), Vector3(10, 0, 0));

    auto a = TrajectoryHelper::CalcAngleOfElevation(20.0f, 20.0f);  // 0.5 asin(0.5) = 15
    ASSERT_TRUE(a);
    EXPECT_NEAR(*a, 15.0f, 1e-3f);
    // 10 * 50 = 500 exceeds 20 * 20 = 400, so no angle exists and the optional is empty.
    EXPECT_FALSE(TrajectoryHelper::CalcAngleOfElevation(50.0f, 20.0f));  // g d > v^2
    auto low = TrajectoryHelper::CalcAngleOfElevation(Vector3(0, 0, 0), Vector3(12, 0, 16), 20.0f);
    ASSERT_TRUE(low);
    // The points are 20 apart, which gives the same 15 degrees as above, but the form taking two
    // positions returns the angle negated.
    EXPECT_NEAR(*low, -15.0f, 1e-2f);
    auto high = TrajectoryHelper::CalcAngleOfElevation(Vector3(0, 0, 0), Vector3(12, 0, 16), 20.0f, 10.0f, true);
    // The high arc is the complement, 90 - 15 = 75, negated in the same way.
    EXPECT_NEAR(*high, -75.0f, 1e-2f);
    EXPECT_FALSE(TrajectoryHelper::CalcAngleOfElevation(Vector3(0, 0, 0), Vector3(100, 0, 0), 20.0f));
}

TEST_F(UtilBallisticsMailTest, MailLinksAndServerMail) {
    // A space becomes %20, not a plus sign, so a literal plus has to be escaped as well.
    EXPECT_EQ(EmailHelper::EscapeURL("a b+c&d"), "a%20b%2Bc%26d");
    EmailHelper::SendEmailByDefaultApp("Hi there", "Line 1", "me@x.org");
    EmailHelper::SendEmailByDefaultApp("S", "B", "me@x.org", {"a@x.org", "b@x.org"});
    const auto& urls = engine::Application::OpenedURLs();
    ASSERT_EQ(urls.size(), 2u);
    EXPECT_EQ(urls[0], "mailto:me@x.org?subject=Hi%20there&body=Line%201");
    // Copy addresses are joined with semicolons, and addresses are written as they are; only
    // subject and body are escaped.
    EXPECT_EQ(urls[1], "mailto:me@x.org?subject=S&body=B&cc=a@x.org;b@x.org");

    auto transport = std::make_shared<engine::RecordingMailTransport>();
    engine::MailClient::SetTransport(transport);
    engine::MailSettings settings;
    settings.host = "mail.example.org";
    engine::MailClient::SetSettings(settings);
    auto ok = EmailHelper::SendEmailBySMTP("S", "B", "to@x.org", {"cc@x.org"}, "from@x.org", "secret");
    EXPECT_TRUE(ok.ok);
    ASSERT_EQ(transport->SentMails().size(), 1u);
    const auto& sent = transport->SentMails()[0];
    EXPECT_EQ(sent.message.from, "from@x.org");
    EXPECT_EQ(sent.message.cc, std::vector<std::string>{"cc@x.org"});
    // The sender's address doubles as the login name.
    EXPECT_EQ(sent.settings.user, "from@x.org");
    // Only the host was set above, so this is the default port of the settings.
    EXPECT_EQ(sent.settings.port, 587);

    transport->FailWith("refused");
    engine::LogCapture log;
    EXPECT_FALSE(EmailHelper::SendEmailBySMTP("S", "B", "to@x.org", {}, "from@x.org", "secret").ok);
    EXPECT_TRUE(log.Contains("refused"));
    // The failure log has to carry the reason but must not leak the password.
    EXPECT_FALSE(log.Contains("secret"));
}

TEST_F(UtilBallisticsMailTest, ReportTexts) {
    engine::FakeClock clock(engine::DateTime(2024, 3, 3, 14, 5, 9, 123, engine::DateTimeKind::Utc));
    // Until a zone is set the clock's local time equals UTC, so the hour is still 14.
    EXPECT_EQ(EmailHelper::CreateEmailReportSubject(), "_CRASH_03_03_2024_14_05_09.123");
    clock.SetTimeZone("XYZ-3");  // the subject shows the device's local time
    EXPECT_EQ(EmailHelper::CreateEmailReportSubject(), "_CRASH_03_03_2024_17_05_09.123");

    engine::FakeDeviceInfo info;
    info.versionCode = 7;
    engine::FakeAndroidDevice::Install(info);
    engine::Application::SetVersion("2.1");
    engine::SystemInfo::SetDeviceModel("Phone X");
    engine::SystemInfo::SetOperatingSystem("Android 14");
    // The version text joins the application version and the device's version code with an
    // underscore, 2.1 and 7.
    EXPECT_EQ(EmailHelper::CreateEmailFeedbackSubject(), " FEEDBACK Version: 2.1_7");
    EXPECT_EQ(EmailHelper::CreateEmailReportContent("boom", "u1"),
              "Model: Phone X\nOS: Android 14\nVersion: 2.1_7\nUserId: u1\n" + std::string(39, '-') + "\nboom");

    // Off the phone the version code reads 0.
    engine::NativeBridge::ClearForTests();
    EXPECT_EQ(EmailHelper::CreateEmailFeedbackSubject(), " FEEDBACK Version: 2.1_0");
}
