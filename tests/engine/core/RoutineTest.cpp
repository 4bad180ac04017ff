/*
 * Runs coroutines and delayed calls of a script component on a clock the tests move by hand.
 * Runner's routines append to its log or raise its counter, and a test starts them, advances
 * frames with Steps and compares the result. A step is 0.02 s, so waits in seconds turn into frame
 * counts: 0.1 s takes five frames, 0.05 s takes three. Starting a routine already runs it up to
 * its first wait, so a routine that logs before waiting is one entry ahead of the steps taken.
 */
#include <string>
#include <vector>

#include "CoreTestUtil.h"
#include "tests/support/AllocationCounter.h"
#include "engine/base/Log.h"
#include "engine/core/GameObject.h"
#include "engine/core/ScriptBehaviour.h"
#include "engine/core/Time.h"

using namespace engine;

namespace {
class Runner : public ScriptBehaviour {
public:
    std::vector<std::string> log;
    bool flag = false;
    // Invoke looks a method up by the string given here. A name without such an entry, like
    // "Missing" in the last test, ends in a warning instead of a call.
    Runner() { RegisterMethod("Ping", &Runner::Ping); }
    void Ping() { log.push_back("ping@" + std::to_string(Time::frameCount())); }

    // Passes through the wait kinds in turn and logs the frame in which it wakes from them. The
    // coroutine reaches log and flag through this, so its frame must not be resumed once the
    // Runner is gone.
    Routine Waits() {
        log.push_back("start");
        co_await NextFrame();
        log.push_back("frame@" + std::to_string(Time::frameCount()));
        co_await WaitForSeconds(0.1f);
        log.push_back("secs@" + std::to_string(Time::frameCount()));
        co_await Child();
        log.push_back("after-child@" + std::to_string(Time::frameCount()));
        co_await WaitUntil([this] { return flag; });
        log.push_back("until@" + std::to_string(Time::frameCount()));
        co_await WaitForEndOfFrame();
        log.push_back("eof@" + std::to_string(Time::frameCount()));
    }
    Routine Child() {
        log.push_back("child");
        co_await NextFrame();
        log.push_back("child-end@" + std::to_string(Time::frameCount()));
    }
    // The entry is written before the wait, so after n steps the log holds n + 1 ticks. It has no
    // end of its own and must be stopped from outside.
    Routine Forever() {
        for (;;) {
            log.push_back("tick");
            co_await NextFrame();
        }
    }
    Routine Throws() {
        co_await NextFrame();
        throw std::runtime_error("routine failed");
    }
    // Frames of two sizes: an outer routine and the one it nests.
    Routine Counts(int frames) {
        // Counts(2) waits two frames, then nests a wait of 0.1 s, five more frames, and so ends in
        // the seventh step after its start.
        for (int i = 0; i < frames; ++i) co_await NextFrame();
        co_await Nested(frames);
        ++counted;
    }
    Routine Nested(int frames) {
        co_await WaitForSeconds(0.05f * static_cast<float>(frames));
        // A run that completes adds two, one here and one in Counts. A run stopped during this
        // wait adds nothing.
        ++counted;
    }
    int counted = 0;
};
}  // namespace

class Routines : public EngineTest {};

TEST_F(Routines, WaitsResumeInTheirFrames) {
    auto* r = GameObject::Create("r")->AddComponent<Runner>();
    Coroutine c = r->StartCoroutine(r->Waits());
    ASSERT_EQ(r->log, (std::vector<std::string>{"start"}));  // ran synchronously to its first wait
    Steps(1);                                                   // frame 1
    EXPECT_EQ(r->log.back(), "frame@1");
    Steps(4);  // 0.08 s of the 0.1 s wait
    EXPECT_EQ(r->log.back(), "frame@1");
    Steps(1);  // frame 6: 0.1 s reached; the child runs at once
    EXPECT_EQ(r->log[2], "secs@6");
    EXPECT_EQ(r->log[3], "child");
    // The child's end and the parent's next line share frame 7: returning from a nested routine
    // costs no extra frame.
    Steps(1);
    EXPECT_EQ(r->log[4], "child-end@7");
    EXPECT_EQ(r->log[5], "after-child@7");
    Steps(3);
    EXPECT_EQ(r->log.size(), 6u);
    r->flag = true;
    // The condition is met in frame 11, and the end-of-frame wait that follows finishes in that
    // same frame, so one step yields both entries.
    Steps(1);
    EXPECT_EQ(r->log[6], "until@11");
    EXPECT_EQ(r->log[7], "eof@11");
    EXPECT_FALSE(c.IsRunning());
}

TEST_F(Routines, StopByHandleStopAllAndDeactivation) {
    auto* r = GameObject::Create("r")->AddComponent<Runner>();
    Coroutine a = r->StartCoroutine(r->Forever());
    Steps(2);
    // One tick from the start itself and two from the steps.
    EXPECT_EQ(r->log.size(), 3u);
    r->StopCoroutine(a);
    Steps(2);
    EXPECT_EQ(r->log.size(), 3u);
    EXPECT_FALSE(a.IsRunning());

    r->StartCoroutine(r->Forever());
    r->SetEnabled(false);  // disabling the component does not stop routines
    Steps(1);
    // The second routine ticked once at its start, making four, and once more while the component
    // was disabled.
    EXPECT_EQ(r->log.size(), 5u);
    r->gameObject()->SetActive(false);  // deactivating the object does
    Steps(2);
    EXPECT_EQ(r->log.size(), 5u);

    LogCapture log;
    Coroutine none = r->StartCoroutine(r->Forever());
    // An inactive object refuses the start: the handle comes back empty and the error is logged.
    EXPECT_FALSE(none);
    EXPECT_TRUE(log.Contains(LogType::Error, "inactive"));
}

TEST_F(Routines, DestroyedOwnerIsNeverTouchedAndErrorsEndTheRoutine) {
    LogCapture log;
    auto* r = GameObject::Create("r")->AddComponent<Runner>();
    Coroutine a = r->StartCoroutine(r->Forever());
    r->StartCoroutine(r->Throws());
    // Throws passes its one-frame wait here and raises inside the step. The exception ends up in
    // the log and does not reach the test.
    Steps(1);
    EXPECT_TRUE(log.Contains(LogType::Exception, "routine failed"));
    Object::DestroyImmediate(r->gameObject());
    EXPECT_FALSE(a.IsRunning());
    Steps(3);  // would touch freed memory under the sanitizers if the frame lived on
}

TEST_F(Routines, FramesAndTasksAreReusedOnceARoutineOfTheirSizeHasRun) {
    auto* r = GameObject::Create("r")->AddComponent<Runner>();
    auto play = [&] {
        r->StartCoroutine(r->Counts(2));
        Coroutine stopped = r->StartCoroutine(r->Counts(1));
        Steps(2);
        // After two steps Counts(1) has spent one frame in its own loop and 0.02 s of the 0.05 s
        // in Nested, so both of its frames are released by the stop.
        r->StopCoroutine(stopped);  // while it waits in its nested routine
        Steps(8);
    };
    play();  // the first time the pool and the routine list grow
    EXPECT_EQ(r->counted, 2);
    // Counting begins after the warm-up round, so a single heap allocation in the second round
    // fails the test.
    alloccount::Scope heap;
    play();
    EXPECT_EQ(heap.Stop(), 0u);
    EXPECT_EQ(r->counted, 4);
}

TEST_F(Routines, AHandleNeverSeesTheRoutineThatTookOverItsRecord) {
    auto* r = GameObject::Create("r")->AddComponent<Runner>();
    Coroutine old = r->StartCoroutine(r->Counts(1));
    // Counts(1) needs four steps, one frame plus three for 0.05 s; six leave it finished and its
    // record free for the next start.
    Steps(6);
    ASSERT_FALSE(old.IsRunning());
    Coroutine next = r->StartCoroutine(r->Counts(1));
    EXPECT_TRUE(next.IsRunning());
    EXPECT_FALSE(old.IsRunning());
    EXPECT_FALSE(old == next);
    r->StopCoroutine(old);  // stops nothing
    EXPECT_TRUE(next.IsRunning());
    Steps(6);
    EXPECT_EQ(r->counted, 4);
}

TEST_F(Routines, DelayedCallsByName) {
    auto* r = GameObject::Create("r")->AddComponent<Runner>();
    r->Invoke("Ping", 0.05f);
    EXPECT_TRUE(r->IsInvoking("Ping"));
    r->gameObject()->SetActive(false);  // delayed calls keep running while inactive
    // 0.04 s have passed, short of the 0.05 s delay; the third step reaches 0.06 s and makes the
    // call in frame 3.
    Steps(2);
    EXPECT_TRUE(r->log.empty());
    Steps(1);
    EXPECT_EQ(r->log, (std::vector<std::string>{"ping@3"}));
    EXPECT_FALSE(r->IsInvoking());
    r->Invoke("Ping", 0.01f);
    r->CancelInvoke("Ping");
    Steps(3);
    EXPECT_EQ(r->log.size(), 1u);
    LogCapture log;
    r->Invoke("Missing", 0.0f);
    EXPECT_TRUE(log.Contains(LogType::Warning, "Missing"));
    r->Invoke("Ping", 1.0f);
    Object::DestroyImmediate(r->gameObject());
    // 1.2 s run past the 1 s delay, so a call still pending for the destroyed component would come
    // due here.
    Steps(60);
}
