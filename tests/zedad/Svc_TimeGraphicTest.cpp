#include <memory>
#include <stdexcept>
#include <string>

#include "ZedadTestUtil.h"
#include "engine/base/Log.h"
#include "engine/core/GameObject.h"
#include "engine/net/FakeHttpTransport.h"
#include "engine/net/Http.h"
#include "engine/render/Light.h"
#include "engine/render/RenderSettings.h"
#include "engine/text/DateTime.h"
#include "zedad/Core/CoreGame.h"
#include "zedad/Core/ManagerAds.h"
#include "zedad/Core/ManagerGame.h"
#include "zedad/Core/ManagerGraphic.h"
#include "zedad/Core/ManagerSpine.h"
#include "zedad/Core/ManagerTime.h"

using namespace Zedad;

namespace {
const char* const kEndpoint = "https://time.example.test/now";

class NetworkTimeTest : public ZedadTest {
protected:
    // Shared with engine::Http, so the test can set replies and count requests on the very object
    // that serves them.
    std::shared_ptr<engine::FakeHttpTransport> net = std::make_shared<engine::FakeHttpTransport>();
    int done = 0, fail = 0;
    engine::DateTime got;

    void SetUp() override {
        ZedadTest::SetUp();
        engine::Http::SetTransport(net);
        ManagerTime::TimeEndpoint = kEndpoint;
        engine::BuildScope scope;
        engine::GameObject::Create("Core")->AddComponent<CoreGame>()->dev = true;
    }
    // The transport and the endpoint are static, so they are cleared here to keep them from
    // reaching the next test.
    void TearDown() override {
        engine::Http::SetTransport(nullptr);
        ManagerTime::TimeEndpoint.clear();
        ZedadTest::TearDown();
    }
    void Ask() {
        // The comma makes one expression of both steps: count the call, then keep the time. The
        // counters add up over several calls to Ask within a test.
        ManagerTime::GetTime([this](engine::DateTime t) { ++done, got = t; }, [this] { ++fail; });
    }
};
}  // namespace

TEST_F(NetworkTimeTest, ReplyBecomesTheCurrentTimeAndDoneIsCleared) {
    // The reply is bound to the full address, including the time zone query that GetTime appends
    // to the endpoint.
    net->SetResponse(std::string(kEndpoint) + "?tz=Iceland",
                     engine::FakeHttpResponse::Ok(R"({"datetime":"2025-03-04T05:06:07"})"));
    engine::LogCapture log;
    Ask();
    EXPECT_EQ(net->RequestCount(), 0u);  // starts on the pump's next pass
    Steps(4);
    EXPECT_EQ(net->RequestCount(), 1u);
    EXPECT_EQ(done, 1);
    EXPECT_EQ(fail, 0);
    EXPECT_EQ(got.Year(), 2025);
    EXPECT_EQ(ManagerTime::currentTime.Hour(), 5);
    EXPECT_TRUE(log.Contains("Time: "));
    EXPECT_EQ(ManagerTime::onDone, nullptr);
    EXPECT_NE(ManagerTime::onFail, nullptr);  // the fail callback stays stored
}

// Four causes end in the same callback: no connection, an error status, a body that is not a time,
// and an exception from the done callback. The count rises by exactly one for each.
TEST_F(NetworkTimeTest, FailuresAndThrowingDoneEndInFail) {
    net->SetDefaultResponse(engine::FakeHttpResponse::Failure());
    Ask();
    Steps(4);
    EXPECT_EQ(fail, 1);
    EXPECT_EQ(done, 0);

    net->SetDefaultResponse(engine::FakeHttpResponse::Status(500, "oops"));
    Ask();
    Steps(4);
    EXPECT_EQ(fail, 2);

    net->SetDefaultResponse(engine::FakeHttpResponse::Ok("not a time"));
    Ask();
    Steps(4);
    EXPECT_EQ(fail, 3);
    EXPECT_EQ(ManagerTime::currentTime.Year(), 1);  // still the default date

    net->SetDefaultResponse(engine::FakeHttpResponse::Ok("2024-01-02 03:04:05"));
    // The exception thrown by done is turned into a fail call instead of escaping through the pump
    // into Steps.
    ManagerTime::GetTime([](engine::DateTime) { throw std::runtime_error("done broke"); },
                         [this] { ++fail; });
    Steps(4);
    EXPECT_EQ(fail, 4);
}

TEST_F(NetworkTimeTest, NoEndpointFailsWithoutARequestAndTickCountFollowsTheBootClock) {
    ManagerTime::TimeEndpoint.clear();
    Ask();
    Steps(2);
    EXPECT_EQ(fail, 1);
    EXPECT_EQ(net->RequestCount(), 0u);

    engine::FakeClock clock(engine::DateTime(2024, 1, 1, 0, 0, 0, engine::DateTimeKind::Utc), 5000);
    EXPECT_EQ(ManagerTime::SystemCount(), 5000);
    // The shift binds before the or, giving 4294967303; its low 32 bits are 7.
    clock.SetBootMilliseconds(int64_t{1} << 32 | 7);  // wraps like a 32-bit tick counter
    EXPECT_EQ(ManagerTime::systemCount(), 7);
}

namespace {
class GraphicTest : public ZedadTest {
protected:
    engine::Light* light = nullptr;
    engine::GameObject* post = nullptr;
    void SetUp() override {
        ZedadTest::SetUp();
        engine::BuildScope scope;
        engine::GameObject::Create("Core")->AddComponent<CoreGame>()->dev = true;
        auto* lightGo = engine::GameObject::Create("Sun");
        // The tags are the only link set up here between these two objects and ManagerGraphic.
        lightGo->SetTag("Light");
        light = lightGo->AddComponent<engine::Light>();
        light->SetShadows(engine::LightShadows::Soft);
        post = engine::GameObject::Create("Post");
        post->SetTag("PostProcessing");
    }
};
}  // namespace

TEST_F(GraphicTest, SlowDeviceStepsDownQualityThenPostProcessingThenShadows) {
    // Starting at level 2 leaves two quality steps, 2 to 1 and 1 to 0, before post-processing and
    // shadows are touched.
    engine::QualitySettings::SetQualityLevel(2);
    engine::LogCapture log;
    ManagerGraphic::Init();
    EXPECT_TRUE(ManagerGraphic::shadow);
    EXPECT_TRUE(ManagerGraphic::postProcessing);
    // 60 frames in 3 s is the 20 FPS expected in the log.
    const float dt = 0.05f;  // 60 frames take 3 s
    Steps(45, dt);
    EXPECT_TRUE(ManagerGraphic::IsAutoAdjust);
    ManagerGraphic::Init();  // a later call does nothing
    Steps(60, dt);
    EXPECT_EQ(engine::QualitySettings::GetQualityLevel(), 1);
    EXPECT_TRUE(log.Contains("FPS: 20"));
    EXPECT_TRUE(log.Contains("Change Quality To: 1"));
    Steps(120, dt);  // 3 s pause, then the next measurement
    EXPECT_EQ(engine::QualitySettings::GetQualityLevel(), 0);
    Steps(120, dt);
    EXPECT_FALSE(post->activeSelf());
    EXPECT_TRUE(log.Contains("Disable Postprocessing"));
    Steps(120, dt);
    EXPECT_EQ(light->shadows(), engine::LightShadows::None);
    EXPECT_TRUE(log.Contains("Disable Shadow"));
    EXPECT_FALSE(log.Contains("Done Auto Graphic"));
    // Nothing is left to lower by now, and the adjustment ends only after a further stretch, here
    // 180 frames or 9 s.
    Steps(180, dt);
    EXPECT_TRUE(log.Contains("Done Auto Graphic"));
}

TEST_F(GraphicTest, FastDeviceChangesNothing) {
    engine::QualitySettings::SetQualityLevel(2);
    engine::LogCapture log;
    ManagerGraphic::Init();
    // 240 frames at 60 a second are 4 s, long enough for one measurement but not for the end of
    // the adjustment, which comes within the next 200 frames.
    Steps(60 * 4, 1.0f / 60.0f);
    EXPECT_TRUE(log.Contains("FPS: 60"));
    EXPECT_FALSE(log.Contains("Done Auto Graphic"));
    Steps(200, 1.0f / 60.0f);
    EXPECT_TRUE(log.Contains("Done Auto Graphic"));
    EXPECT_EQ(engine::QualitySettings::GetQualityLevel(), 2);
    EXPECT_TRUE(post->activeSelf());
    EXPECT_EQ(light->shadows(), engine::LightShadows::Soft);
}

TEST_F(ZedadTest, SpineStubFollowsTheScaleStoresCallbacksAndPlaysNothing) {
    ManagerSpine* alone = nullptr;
    ManagerSpine* follower = nullptr;
    {
        engine::BuildScope scope;
        engine::GameObject::Create("Core")->AddComponent<CoreGame>();
        alone = engine::GameObject::Create("Alone")->AddComponent<ManagerSpine>();
        // Set while the scope is open. It keeps this object at scale 1, while the other one takes
        // over TIME_SCALE in its next frame.
        alone->StandAlone = true;
        follower = engine::GameObject::Create("Follower")->AddComponent<ManagerSpine>();
    }
    alone->SetTimeScale(3.0f);
    EXPECT_EQ(alone->TimeScale(), 1.0f);
    ManagerGame::TIME_SCALE = 2.0f;
    Steps(1);
    EXPECT_EQ(alone->TimeScale(), 1.0f);
    EXPECT_EQ(follower->TimeScale(), 2.0f);

    // Calls with 5 and 4 leave slot 4 filled and slot 0 empty, so neither number falls back to the
    // first slot.
    alone->SetDoneEvent([] {}, 5);
    alone->SetDoneEvent([] {}, 4);
    EXPECT_FALSE(alone->doneCallback[0]);
    EXPECT_TRUE(alone->doneCallback[4]);
    EXPECT_FALSE(alone->CheckAnim("idle"));
    EXPECT_EQ(alone->AnimName(0), "");

    bool called = false;
    // Both callbacks set the same flag, so a false value shows that neither ran during the call.
    ManagerAds::ShowRewardAds([&] { called = true; }, [&] { called = true; });
    ManagerAds::ShowFullAds();
    EXPECT_FALSE(called);
}
