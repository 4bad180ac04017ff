/*
 * Drives timer tasks, countdowns and the server time fetch with a fake clock and a fake HTTP
 * transport, so that the expected seconds can be worked out by hand. Advancing the clock moves
 * device time, while stepping the engine runs the frames in which tasks tick and replies arrive;
 * tests that do only one of the two show which source a result depends on. Tests of a new run
 * save, let go of the objects, call Restart, reset the static helpers they need, move the clock
 * and then load again under the same saver name and id.
 */
#include <memory>

#include "Data_TestUtil.h"
#include "engine/net/FakeHttpTransport.h"
#include "engine/net/Http.h"
#include "engine/text/DateTime.h"
#include "engine/core/GameObject.h"
#include "utilities/Common/TimeHelper.h"
#include "utilities/Data/DataManager.h"
#include "utilities/Data/TimeCounterData.h"
#include "utilities/Data/TimerTask.h"

using namespace Utilities::Pattern::Data;
using Utilities::Common::TimeHelper;
using engine::DateTime;
using engine::TimeSpan;

namespace {

// Owns the two fakes behind the static time and network services. The static state is reset both
// before and after a test, because it outlives the fixture object.
class Data_TimersTest : public DataTest {
protected:
    std::shared_ptr<engine::FakeHttpTransport> http = std::make_shared<engine::FakeHttpTransport>();
    std::unique_ptr<engine::FakeClock> clock;

    void SetUp() override {
        DataTest::SetUp();
        // The boot clock starts at 1,000,000 ms, which is why a local task started at once reports
        // a reading of 1000 seconds.
        clock = std::make_unique<engine::FakeClock>(DateTime(2026, 1, 10, 12, 0, 0, engine::DateTimeKind::Utc), 1000000);
        // Fetches fail unless a test sets a reply for the time URL, so the default situation is a
        // device without server time.
        http->SetDefaultResponse(engine::FakeHttpResponse::Failure());
        engine::Http::SetTransport(http);
        TimeHelper::ResetForTests();
        TimerTaskManager::ResetForTests();
    }
    void TearDown() override {
        // The manager holds its own references to listed tasks, so a task left running here would
        // go on ticking in the next test.
        TimerTaskManager::ResetForTests();
        TimeHelper::ResetForTests();
        DataTest::TearDown();
        engine::Http::SetTransport(nullptr);
        clock.reset();
    }
    // One second of device time and one manager tick.
    void Second(int n = 1) {
        // The clock must move before the step, because the tick reads it; in the other order each
        // tick would miss the second just added.
        for (int i = 0; i < n; ++i) {
            clock->Advance(TimeSpan::FromSeconds(1));
            engine::Engine::Step(1.0f);
        }
    }
    // Replaces the failing default for the time URL. Call it before whatever starts the fetch, be
    // it CheckServerTime or the construction of a TimeCounterData.
    void ServerReplies(const std::string& body) {
        http->SetResponse(TimeHelper::ServerUrl(), engine::FakeHttpResponse::Ok(body));
    }
};

// Gives a task without saved data that appends the remaining seconds passed to its completion
// callback to `done`. The vector is captured by pointer, so it must outlive the last tick of the
// task.
std::shared_ptr<TimerTask> Task(bool onlineOnly, std::vector<int64_t>* done = nullptr) {
    auto task = std::make_shared<TimerTask>(0, onlineOnly);
    if (done) task->SetOnComplete([done](TimerTask&, int64_t remain) { done->push_back(remain); });
    return task;
}

}  // namespace

// ---- server time ----

TEST_F(Data_TimersTest, ServerTimeAdvancesWithUnscaledTime) {
    EXPECT_FALSE(TimeHelper::GetServerTime().has_value());
    ServerReplies("01/10/2026 12:00:00");
    int first = 0, second = 0;
    // A success adds 1 and a failure 100, so a total of exactly 1 means one successful callback
    // and nothing else.
    TimeHelper::CheckServerTime([&](bool ok) { first += ok ? 1 : 100; });
    // Asked while the first fetch is still open, so it sends no request and its callback is
    // dropped, not queued.
    TimeHelper::CheckServerTime([&](bool) { ++second; });
    Steps(1);
    EXPECT_EQ(first, 1);
    ASSERT_TRUE(TimeHelper::GetServerTime());
    const DateTime at = *TimeHelper::GetServerTime();
    EXPECT_EQ(at, DateTime(2026, 1, 10, 12, 0, 0));
    // The fake clock stands still here, so the ten seconds can come only from the frame times.
    Steps(10, 1.0f);
    EXPECT_NEAR((*TimeHelper::GetServerTime() - at).TotalSeconds(), 10.0, 1e-3);
    Steps(3);
    EXPECT_EQ(second, 0);
    ASSERT_EQ(http->RequestCount(), 1u);
    EXPECT_EQ(http->Requests()[0].method, "POST");
    EXPECT_EQ(http->Requests()[0].url, "http://localhost/api/rudided/time.php");
}

TEST_F(Data_TimersTest, FailedAndUnreadableRepliesKeepTheStoredTime) {
    std::vector<bool> results;
    TimeHelper::CheckServerTime([&](bool ok) { results.push_back(ok); });
    Steps(1);
    // The body is a readable time, yet the error status alone makes the fetch fail.
    http->SetResponse(TimeHelper::ServerUrl(), engine::FakeHttpResponse::Status(500, "01/10/2026 12:00:00"));
    TimeHelper::CheckServerTime([&](bool ok) { results.push_back(ok); });
    Steps(1);
    ServerReplies("tea time");
    TimeHelper::CheckServerTime([&](bool ok) { results.push_back(ok); });
    Steps(1);
    // The third result is true because the flag reports the transfer, not the parsing: the
    // unreadable text arrived, but no time was stored. Callers must still check GetServerTime.
    EXPECT_EQ(results, (std::vector<bool>{false, false, true}));
    EXPECT_FALSE(TimeHelper::GetServerTime().has_value());
    EXPECT_FALSE(TimeHelper::IsChecking());
}

TEST(Data_TimeHelper, ParsesTheServiceFormatsInOrder) {
    DateTime t;
    // The month comes first, so 03/04 is the 4th of March.
    EXPECT_TRUE(TimeHelper::TryParse("03/04/2021 01:02:03", t));
    EXPECT_EQ(t, DateTime(2021, 3, 4, 1, 2, 3));
    EXPECT_TRUE(TimeHelper::TryParse("03/04/2021 13:02:03", t));
    EXPECT_EQ(t.Hour(), 13);
    EXPECT_TRUE(TimeHelper::TryParse("03/04/2021 01:02:03 PM", t));
    EXPECT_EQ(t.Hour(), 13);
    EXPECT_TRUE(TimeHelper::TryParse("03/04/2021 13:02", t));
    EXPECT_FALSE(TimeHelper::TryParse("2021-03-04", t));
    // A failed parse overwrites the output with MinValue, so the earlier value of `t` is lost and
    // only the return value tells success.
    EXPECT_EQ(t, DateTime::MinValue);
    EXPECT_FALSE(TimeHelper::SetServerHost("evil.example/x?y"));
    EXPECT_TRUE(TimeHelper::SetServerHost("time.example"));
    EXPECT_EQ(TimeHelper::ServerUrl(), "http://time.example/api/rudided/time.php");
    // The host is static and this test has no fixture to restore it, so it must be reset here for
    // tests that expect the default URL.
    TimeHelper::ResetForTests();
}

// ---- timer tasks ----

TEST_F(Data_TimersTest, LocalTaskFinishesWhenTheBootClockHasRunItsLength) {
    std::vector<int64_t> done;
    auto task = Task(false, &done);
    task->Start(60);
    // The reading is the boot clock in whole seconds, 1,000,000 ms / 1000, and later ticks deduct
    // the difference from it.
    EXPECT_EQ(task->Seconds(), 1000);
    EXPECT_EQ(task->ServerRemainSeconds(), 60);
    Second(59);
    EXPECT_EQ(task->RemainSeconds(), 1);
    EXPECT_TRUE(done.empty());
    Second();
    EXPECT_EQ(done, (std::vector<int64_t>{0}));
    EXPECT_FALSE(task->IsRunning());
    EXPECT_EQ(task->TaskDurationSeconds(), 60);
    // A finished task stays listed through the tick that completes it; the next tick drops it.
    // This leaves room for a restart from the callback.
    EXPECT_EQ(TimerTaskManager::instance().TaskCount(), 1u);
    Second();
    EXPECT_EQ(TimerTaskManager::instance().TaskCount(), 0u);
}

TEST_F(Data_TimersTest, AJumpOfTheClockIsDeductedInOneTick) {
    auto task = Task(false);
    task->Start(500);
    Second();
    EXPECT_EQ(task->RemainSeconds(), 499);
    // Only the clock moves here, and the following step adds no second of its own: 499 - 100 =
    // 399.
    clock->Advance(TimeSpan::FromSeconds(100));
    Steps(1, 1.0f);
    EXPECT_EQ(task->RemainSeconds(), 399);
}

TEST_F(Data_TimersTest, OnlineOnlyTaskLosesOneSecondPerTick) {
    std::vector<int64_t> done;
    auto task = Task(true, &done);
    task->Start(5);
    // An online-only task takes no reading of the boot clock; it counts ticks instead.
    EXPECT_EQ(task->Seconds(), 0);
    Steps(4, 0.5f);  // two ticks
    // The jump must not count: 5 seconds less two ticks leaves 3, two more leave 1, and the last
    // step completes the task.
    clock->Advance(TimeSpan::FromSeconds(1000));
    Steps(2, 1.0f);
    EXPECT_TRUE(done.empty());
    Steps(1, 1.0f);
    EXPECT_EQ(done, (std::vector<int64_t>{0}));
}

TEST_F(Data_TimersTest, ATaskIsListedOnceHoweverOftenItStarts) {
    auto online = Task(true);
    online->Start(100);
    online->Start(100);
    auto local = Task(false);
    local->Start(100);
    local->Start(100);
    EXPECT_EQ(TimerTaskManager::instance().TaskCount(), 2u);
    Second();
    // A task listed twice would be charged twice in one tick and show 98.
    EXPECT_EQ(online->RemainSeconds(), 99);
    EXPECT_EQ(local->RemainSeconds(), 99);
}

TEST_F(Data_TimersTest, RestartFromTheCompletionCallbackKeepsTheTaskListed) {
    auto task = std::make_shared<TimerTask>(0, true);
    int completions = 0;
    task->SetOnComplete([&completions](TimerTask& t, int64_t) {
        // Restarts only on the first completion, while the manager is still walking its list.
        if (++completions == 1) t.Start(3);
    });
    auto other = Task(true);
    other->Start(50);
    task->Start(1);  // listed after `other`, so the backwards walk meets it first
    Second();
    EXPECT_EQ(completions, 1);
    // A loss of exactly one second shows that the restart inside the walk neither skipped the
    // other task nor visited it twice.
    EXPECT_EQ(other->RemainSeconds(), 49);
    EXPECT_EQ(TimerTaskManager::instance().TaskCount(), 2u);
    Second();
    // The new run of 3 seconds is first charged in this tick; the tick that restarted it took
    // nothing from it.
    EXPECT_EQ(task->RemainSeconds(), 2);
}

TEST_F(Data_TimersTest, ATaskKeptOnlyByTheManagerRuns) {
    std::vector<int64_t> done;
    // The only outside reference ends with this statement, so the manager's own reference must
    // keep the task alive for all three seconds.
    Task(false, &done)->Start(3);
    Second(3);
    EXPECT_EQ(done, (std::vector<int64_t>{0}));
}

TEST_F(Data_TimersTest, DeviceClockChangesDoNotMoveTasksOrCounters) {
    clock->SetBootMilliseconds(3'900'000);  // the device has been up for over an hour
    std::vector<int64_t> done;
    auto task = Task(false, &done);
    task->Start(300);
    DataSaverContainer::CreateSaver("c");
    auto counter = std::make_shared<TimeCounterData>(1);
    counter->Load("", "c");
    int reports = 0;
    counter->SetListener([&](double) { ++reports; });
    counter->Start(300);
    Second(10);
    clock->SetUtcNow(clock->UtcNow().AddHours(-1));  // the boot clock runs on untouched
    Second(10);
    EXPECT_TRUE(done.empty());
    // Twenty seconds of boot time have passed, 300 - 20 = 280. Counting by wall time would have
    // seen the clock go back an hour.
    EXPECT_EQ(task->RemainSeconds(), 280);
    EXPECT_NEAR(counter->GetRemainSeconds(), 280.0, 1e-6);
    clock->SetUtcNow(clock->UtcNow().AddHours(2));
    Second(10);
    EXPECT_EQ(task->RemainSeconds(), 270);
    EXPECT_NEAR(counter->GetRemainSeconds(), 270.0, 1e-6);
    // With 270 seconds left, one second more than needed carries both the task and the counter
    // past their end.
    Second(271);
    EXPECT_EQ(done, (std::vector<int64_t>{0}));
    EXPECT_EQ(reports, 1);
}

TEST_F(Data_TimersTest, TimeWhileTheProgramIsPausedCountsAndTasksRunOn) {
    auto task = Task(false);
    task->Start(3 * 3600);
    Second(12);
    clock->Advance(TimeSpan::FromHours(2));  // no frames for two hours
    Second(5);
    // The first tick after the pause deducts 7201 seconds at once, the other four one each: 10800
    // - 12 - 7200 - 5 = 3583.
    EXPECT_EQ(task->RemainSeconds(), 3 * 3600 - 12 - 7200 - 5);
    Second(10);
    EXPECT_EQ(task->RemainSeconds(), 3 * 3600 - 12 - 7200 - 15);
}

TEST_F(Data_TimersTest, AfterARestartTheWallTimeSinceTheLastAccountingCounts) {
    struct Case {
        const char* what;
        TimeSpan wallWhileClosed;
        int64_t bootAtRestartMs;  // -1: the device kept running
        bool storedWithoutWallTime;
        int64_t remainAfterOneTick;
    };
    // Each remainder starts from 9990 and includes the one second of the first tick: 1800 + 1 in
    // the first case and 30 + 1 in the last. In the second the wall clock is behind the saved
    // time, so nothing is deducted, although the boot clock has moved on an hour.
    const Case cases[] = {
        {"device restarted", TimeSpan::FromMinutes(30), 50'000, false, 10000 - 10 - 1801},
        {"clock set back while closed", TimeSpan::FromHours(-1), -1, false, 9990},
        {"older save without wall time", TimeSpan::FromSeconds(30), -1, true, 10000 - 10 - 31},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The position in the array makes a saver name for each case, so no case reads the data of
        // another.
        const std::string saverId = std::string("t") + std::to_string(&c - cases);
        {
            std::shared_ptr<DataSaver> saver = DataSaverContainer::CreateSaver(saverId);
            auto task = std::make_shared<TimerTask>(4, false);
            task->Load("", saverId);
            task->Start(10000);
            Second(10);
            task->Save(false);
            if (c.storedWithoutWallTime) {
                // Written after the task's own Save, so that this is the value standing in the
                // file at the next load.
                saver->Set("4.5", "");
                saver->Save(true);
            }
        }
        Restart();
        // Restart resets only stored data. The manager still refers to the old task, which would
        // otherwise tick beside the reloaded one.
        TimerTaskManager::ResetForTests();
        engine::Engine::Reset();
        const int64_t boot = clock->BootMilliseconds();
        clock->SetUtcNow(clock->UtcNow().Add(c.wallWhileClosed));
        // A tick of TimeSpan is 100 ns, so dividing by 10,000 gives milliseconds. Duration drops
        // the sign, so the boot clock moves forward even where the wall clock is set back.
        clock->SetBootMilliseconds(c.bootAtRestartMs >= 0 ? c.bootAtRestartMs
                                                          : boot + c.wallWhileClosed.Duration().Ticks() / 10'000);
        DataSaverContainer::CreateSaver(saverId);
        auto again = std::make_shared<TimerTask>(4, false);
        again->Load("", saverId);
        // Loading restores the saved remainder and deducts nothing; the time away is charged by
        // the first tick.
        EXPECT_EQ(again->RemainSeconds(), 9990);
        Second();
        EXPECT_EQ(again->RemainSeconds(), c.remainAfterOneTick);
        Second(5);  // then the boot clock
        EXPECT_EQ(again->RemainSeconds(), c.remainAfterOneTick - 5);
        TimerTaskManager::ResetForTests();
    }
}

TEST_F(Data_TimersTest, LoadingTheTreeTwiceListsATaskOnce) {
    class TimerGame : public DataManager {
    public:
        std::shared_ptr<TimerTask> task;
        void Build() { task = AddMainDataGroup(std::make_shared<TimerTask>(0, true), DataSaverContainer::CreateSaver("g")); }
    };
    {
        auto* game = engine::GameObject::Create("data")->AddComponent<TimerGame>();
        game->Build();
        game->Init();
        game->task->Start(100);
        game->Save(false);
    }
    Restart();
    TimerTaskManager::ResetForTests();
    engine::Engine::Reset();
    auto* game = engine::GameObject::Create("data")->AddComponent<TimerGame>();
    game->Build();
    game->Init();
    // A second Init loads the same task again. If that listed it twice, ten seconds would cost 20
    // and leave 80.
    game->Init();
    Second(10);
    EXPECT_EQ(game->task->RemainSeconds(), 90);
}

TEST_F(Data_TimersTest, DirectAccountingCoversServerSecondsAndAClockGoingBack) {
    auto task = Task(false);
    task->Start(1000);
    ASSERT_EQ(task->Seconds(), 1000);
    // The arguments used here are a server reading, with 0 for none, a local reading and the
    // seconds of the tick. The local difference of 50 is deducted, not the tick.
    task->Update(0, 1050, 1);
    EXPECT_EQ(task->RemainSeconds(), 950);
    task->Update(0, 1000, 1);  // a reading behind the last one: no time passed
    EXPECT_EQ(task->RemainSeconds(), 950);
    // The local difference is charged as 1010 - 1000, so the backward reading before it did become
    // the new base. Against 1050 nothing would have been deducted.
    task->Update(5000, 1010, 1);  // first server reading only records
    EXPECT_EQ(task->ServerSeconds(), 5000);
    EXPECT_EQ(task->RemainSeconds(), 940);
    // Only the server difference of 30 is charged. Adding the local second as well would leave
    // 919.
    task->Update(5030, 1011, 1);  // server accounting wins and re-bases the local reading
    EXPECT_EQ(task->RemainSeconds(), 920);
    EXPECT_EQ(task->Seconds(), 1011);

    std::vector<int64_t> done;
    auto passing = Task(false, &done);
    passing->Start(10);
    passing->AddSeconds(5);
    passing->PassSeconds(0);
    EXPECT_EQ(passing->RemainSeconds(), 15);
    passing->PassSeconds(20);
    // The callback receives the overshoot unclamped: 10 + 5 - 20 = -5.
    EXPECT_EQ(done, (std::vector<int64_t>{-5}));
    passing->AddSeconds(5);
    EXPECT_EQ(passing->RemainSeconds(), 0);
}

TEST_F(Data_TimersTest, RunningTaskResumesFromItsSavedReadings) {
    DataSaverContainer::CreateSaver("t");
    {
        auto task = std::make_shared<TimerTask>(4, false);
        task->Load("", "t");
        task->Start(100);
        Second(10);
        task->Save(false);
    }
    Restart();
    TimerTaskManager::ResetForTests();
    engine::Engine::Reset();
    clock->Advance(TimeSpan::FromSeconds(30));
    DataSaverContainer::CreateSaver("t");
    auto again = std::make_shared<TimerTask>(4, false);
    again->Load("", "t");
    EXPECT_EQ(again->RemainSeconds(), 90);
    Second();
    // The first tick charges the 30 seconds away plus its own: 90 - 31 = 59.
    EXPECT_EQ(again->RemainSeconds(), 59);
}

TEST_F(Data_TimersTest, ZeroDurationTaskIsDroppedWithoutCallback) {
    std::vector<int64_t> done;
    auto task = Task(false, &done);
    task->Start(0);
    // Start lists even an empty task; the next tick removes it without calling completion, so code
    // waiting on the callback would wait forever.
    EXPECT_EQ(TimerTaskManager::instance().TaskCount(), 1u);
    Second();
    EXPECT_EQ(TimerTaskManager::instance().TaskCount(), 0u);
    EXPECT_TRUE(done.empty());
}

// ---- countdowns ----

TEST_F(Data_TimersTest, CounterWithoutServerTimeCountsByTheDeviceClock) {
    DataSaverContainer::CreateSaver("c");
    auto counter = std::make_shared<TimeCounterData>(1);
    counter->Load("", "c");
    std::vector<double> reports;
    counter->SetListener([&](double remain) { reports.push_back(remain); });
    EXPECT_FALSE(counter->IsRunning());
    counter->Start(30);
    EXPECT_NEAR(counter->GetRemainSeconds(), 30.0, 1e-6);
    EXPECT_TRUE(counter->IsRunning());
    Second(29);
    EXPECT_TRUE(reports.empty());
    // Goes to 31 seconds, one past the end, so the report does not hang on the exact frame in
    // which the wait runs out.
    Second(2);
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_LE(reports[0], 0.0);
    EXPECT_LT(counter->GetRemainSeconds(), 0.0);
    EXPECT_FALSE(counter->IsRunning());
}

TEST_F(Data_TimersTest, KnownServerTimeDerivesTheServerStart) {
    DataSaverContainer::CreateSaver("c");
    ServerReplies("01/10/2026 15:00:00");
    auto counter = std::make_shared<TimeCounterData>(1);  // starts the fetch
    counter->Load("", "c");
    // Sets up a countdown that began 20 seconds ago with no server start, as happens when it was
    // started offline.
    counter->LocalStart()->SetValue(DateTime::Now().AddSeconds(-20));
    counter->Duration()->SetValue(100);
    Steps(1);
    ASSERT_TRUE(TimeHelper::GetServerTime());
    EXPECT_NEAR(counter->GetRemainSeconds(), 80.0, 0.5);
    ASSERT_TRUE(counter->ServerStart()->Value());
    // The server start is worked back from the server's own clock, 15:00:00 less 20 elapsed
    // seconds, although the device clock stands three hours earlier.
    EXPECT_NEAR((*TimeHelper::GetServerTime() - *counter->ServerStart()->Value()).TotalSeconds(), 20.0, 0.5);
    // The derived start is marked as changed, so a later save can write it.
    EXPECT_TRUE(counter->ServerStart()->IsChanged());
}

TEST_F(Data_TimersTest, CounterRegistersAgainAfterLoadAndStopKeepsValues) {
    DataSaverContainer::CreateSaver("c");
    {
        auto counter = std::make_shared<TimeCounterData>(2);
        counter->Load("", "c");
        counter->Start(50);
        counter->Save(false);
    }
    auto again = std::make_shared<TimeCounterData>(2);
    again->Load("", "c");
    // PostLoad registers the wait again for the time left; Load has only restored the values.
    again->PostLoad();
    ASSERT_TRUE(again->Counter());
    EXPECT_NEAR(again->Counter()->waitTime, 50.0f, 1.0f);
    int reports = 0;
    again->SetListener([&](double) { ++reports; });
    again->Stop();
    Second(60);
    EXPECT_EQ(reports, 0);
    EXPECT_EQ(again->Duration()->Value(), 50);
    // Finish reports at once, without a frame and even after Stop.
    again->Finish();
    EXPECT_EQ(reports, 1);
    const size_t before = http->RequestCount();
    again->OnApplicationPaused(true);  // asks for a server time again
    EXPECT_EQ(http->RequestCount(), before + 1);
}

TEST_F(Data_TimersTest, StartWithoutServerTimeDropsAnEarlierServerStart) {
    DataSaverContainer::CreateSaver("c");
    ServerReplies("01/10/2026 12:00:00");
    {
        auto counter = std::make_shared<TimeCounterData>(2);
        counter->Load("", "c");
        Steps(1);
        ASSERT_TRUE(TimeHelper::GetServerTime());
        counter->Start(600);
        counter->Save(false);
    }
    // The next day, in a new run that has not reached the time service yet.
    Restart();
    TimeHelper::ResetForTests();
    engine::Engine::Reset();
    clock->Advance(TimeSpan::FromDays(1));
    http->SetResponse(TimeHelper::ServerUrl(), engine::FakeHttpResponse::Failure());
    DataSaverContainer::CreateSaver("c");
    auto again = std::make_shared<TimeCounterData>(2);
    again->Load("", "c");
    again->PostLoad();
    // Lets the failing fetch begun by the constructor end. While it was open, the CheckServerTime
    // below would be dropped.
    Steps(1);
    ASSERT_FALSE(TimeHelper::GetServerTime());
    again->Start(600);
    ServerReplies("01/11/2026 12:00:00");
    TimeHelper::CheckServerTime(nullptr);
    Steps(1);
    ASSERT_TRUE(TimeHelper::GetServerTime());
    // Had Start kept the server start saved a day earlier, the new server time would give 600 -
    // 86400 seconds instead of 600.
    EXPECT_NEAR(again->GetRemainSeconds(), 600.0, 1.0);
}

TEST_F(Data_TimersTest, CounterAfterARestartCountsTheWallTimeAndStaysStopped) {
    struct Case {
        const char* what;
        TimeSpan wallWhileClosed;
        bool stopped;
        double remain;
    };
    // Stop silences the report but not the time: the stopped counter also loses the 30 seconds
    // away. A clock set back counts as no time passed, so the full 100 remain.
    const Case cases[] = {
        {"half a minute passed", TimeSpan::FromSeconds(30), false, 70.0},
        {"clock set back while closed", TimeSpan::FromHours(-1), false, 100.0},
        {"stopped before closing", TimeSpan::FromSeconds(30), true, 70.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string saverId = std::string("c") + std::to_string(&c - cases);
        {
            DataSaverContainer::CreateSaver(saverId);
            auto counter = std::make_shared<TimeCounterData>(2);
            counter->Load("", saverId);
            counter->Start(100);
            if (c.stopped) counter->Stop();
            counter->Save(false);
        }
        Restart();
        engine::Engine::Reset();
        clock->SetUtcNow(clock->UtcNow().Add(c.wallWhileClosed));
        DataSaverContainer::CreateSaver(saverId);
        auto again = std::make_shared<TimeCounterData>(2);
        again->Load("", saverId);
        again->PostLoad();
        int reports = 0;
        again->SetListener([&](double) { ++reports; });
        EXPECT_NEAR(again->GetRemainSeconds(), c.remain, 1e-6);
        Second(10);
        EXPECT_NEAR(again->GetRemainSeconds(), c.remain - 10, 1e-6);
        // With the ten before it this makes 110 seconds, beyond the longest remainder of 100, so a
        // running counter must have reported by now.
        Second(100);
        EXPECT_EQ(reports, c.stopped ? 0 : 1);
    }
}

TEST_F(Data_TimersTest, ASilentServerTimesOutSoLaterFetchesRun) {
    http->SetResponse(TimeHelper::ServerUrl(), engine::FakeHttpResponse::Never());
    std::vector<bool> results;
    TimeHelper::CheckServerTime([&](bool ok) { results.push_back(ok); });
    Steps(20, 1.0f);
    EXPECT_TRUE(TimeHelper::IsChecking());
    // The timeout falls between 20 and 35 seconds. Without one the check would stay open, and as
    // calls made during a check are dropped, no later fetch could run.
    Steps(15, 1.0f);
    EXPECT_FALSE(TimeHelper::IsChecking());
    EXPECT_EQ(results, (std::vector<bool>{false}));
}
