/*
 * Drives the input system frame by frame and checks what scripts read from it. Events come from a
 * ScriptedInput queue, from Input::Inject or from a recorded text script; a step takes those that
 * are due into a snapshot, and the reads keep answering from it until the next step. Events are
 * due by frame number, counted from 1 after the reset, or by unscaled time in seconds, with 0.02 s
 * per step unless a test says otherwise. The later tests cover the text format: what it accepts,
 * how bad lines are reported and how much of them reaches the log.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/ScriptBehaviour.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/input/RecordedInput.h"
#include "engine/input/ScriptedInput.h"

using namespace engine;

namespace {

class InputTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Reset();
        // Input holds the same object, so a test can go on queueing events between steps through
        // this pointer.
        script = std::make_shared<ScriptedInput>();
        Input::SetSource(script);
    }
    void TearDown() override { Engine::Reset(); }
    void Step(float dt = 0.02f) { Engine::Step(dt); }
    std::shared_ptr<ScriptedInput> script;
};

// What a script sees of mouse button 0 and key W in its Update, one letter group per frame:
// H held, D down, U up, '-' nothing.
class Watcher : public ScriptBehaviour {
public:
    std::vector<std::string> mouse, key;
    // Reads inside Update, so the recorded letters are what a game script would get in that frame,
    // not what is left after the step.
    void Update() override {
        mouse.push_back(Flags(Input::GetMouseButton(0), Input::GetMouseButtonDown(0), Input::GetMouseButtonUp(0)));
        key.push_back(Flags(Input::GetKey(KeyCode::W), Input::GetKeyDown(KeyCode::W), Input::GetKeyUp(KeyCode::W)));
    }
    static std::string Flags(bool held, bool down, bool up) {
        std::string s;
        if (held) s += "H";
        if (down) s += "D";
        if (up) s += "U";
        // A frame without any state still gets an entry, which keeps the index at frame number
        // minus 1.
        return s.empty() ? "-" : s;
    }
};

}  // namespace

TEST_F(InputTest, DownAndUpAreTrueInExactlyOneFrame) {
    auto* w = GameObject::Create("watcher")->AddComponent<Watcher>();
    script->PressPointer(2, Vector2(10, 10)).ReleasePointer(5, Vector2(10, 10));
    script->KeyDown(3, KeyCode::W).KeyUp(4, KeyCode::W);
    // Pressed and released between the same two frames: both edges in one frame, never held.
    script->PressPointer(7, Vector2(10, 10)).ReleasePointer(7, Vector2(10, 10));
    for (int i = 0; i < 8; ++i) Step();
    // Press in frame 2 gives "HD", release in frame 5 gives "U" without H, since the button is no
    // longer held in its release frame. In frame 7 both edges fall together and cancel the hold:
    // "DU".
    EXPECT_EQ(w->mouse, std::vector<std::string>({"-", "HD", "H", "H", "U", "-", "DU", "-"}));
    EXPECT_EQ(w->key, std::vector<std::string>({"-", "-", "HD", "U", "-", "-", "-", "-"}));
}

TEST_F(InputTest, InjectedEventsBecomeTheNextFramesState) {
    Step();
    Input::Inject(InputEvent::KeyDown(KeyCode::Space));
    EXPECT_FALSE(Input::GetKey(KeyCode::Space));  // not before the snapshot
    Step();
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Space));
    // The "Jump" button is bound to the space key without any setup by the test.
    EXPECT_TRUE(Input::GetButtonDown("Jump"));
    EXPECT_TRUE(Input::anyKeyDown());
    Step();
    // The key was not released, so one step later the edge is gone but the hold remains.
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::Space));
    EXPECT_TRUE(Input::GetKey(KeyCode::Space));
    EXPECT_TRUE(Input::anyKey());
}

TEST_F(InputTest, FirstTouchActsAsMouseButtonZero) {
    script->BeginTouch(1, 7, Vector2(100, 200));
    script->BeginTouch(2, 8, Vector2(600, 600));  // a second finger does not drive the pointer
    script->MoveTouch(3, 7, Vector2(130, 200));
    script->EndTouch(5, 7, Vector2(130, 210));
    script->EndTouch(6, 8, Vector2(600, 600));

    Step();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase(), TouchPhase::Began);
    EXPECT_EQ(Input::GetTouch(0).fingerId(), 7);
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_EQ(Input::mousePosition(), Vector3(100, 200, 0));
    EXPECT_EQ(Input::GetAxis("Mouse X"), 0.0f);  // landing is not movement

    Step();
    ASSERT_EQ(Input::touchCount(), 2);
    // A touch that gets no event in a frame is reported as stationary, not dropped. The second
    // finger's start leaves the pointer at the first finger's position.
    EXPECT_EQ(Input::GetTouch(0).phase(), TouchPhase::Stationary);
    EXPECT_EQ(Input::GetTouch(1).phase(), TouchPhase::Began);
    EXPECT_TRUE(Input::GetMouseButton(0));
    EXPECT_FALSE(Input::GetMouseButtonDown(0));
    EXPECT_EQ(Input::mousePosition(), Vector3(100, 200, 0));

    Step();
    EXPECT_EQ(Input::GetTouch(0).phase(), TouchPhase::Moved);
    EXPECT_EQ(Input::GetTouch(0).deltaPosition(), Vector2(30, 0));
    // The finger moved 30 pixels, and mouse axes give a tenth of the pixels: 3.0.
    EXPECT_NEAR(Input::GetAxis("Mouse X"), 3.0f, 1e-6f);
    EXPECT_EQ(Input::mousePosition(), Vector3(130, 200, 0));

    Step();
    // The delta covers one frame; without a new move it falls back to zero instead of keeping the
    // last value.
    EXPECT_EQ(Input::GetTouch(0).deltaPosition(), Vector2(0, 0));
    EXPECT_EQ(Input::GetAxis("Mouse X"), 0.0f);

    Step();
    // An ended touch stays listed for the frame in which it lifts, so scripts can see the end. The
    // 10 pixels up to the lifting point still count as motion, giving 1.0 on Mouse Y.
    EXPECT_EQ(Input::GetTouch(0).phase(), TouchPhase::Ended);
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    EXPECT_FALSE(Input::GetMouseButton(0));
    EXPECT_NEAR(Input::GetAxis("Mouse Y"), 1.0f, 1e-6f);

    Step();
    ASSERT_EQ(Input::touchCount(), 1);  // the ended touch is gone, the second lifts now
    // Indexes shift when a touch leaves: index 0 is now finger 8. Callers that follow a finger
    // over several frames need its id. Being the last touch left does not make it the pointer, so
    // its lifting gives no mouse-up.
    EXPECT_EQ(Input::GetTouch(0).fingerId(), 8);
    EXPECT_EQ(Input::GetTouch(0).phase(), TouchPhase::Ended);
    EXPECT_FALSE(Input::GetMouseButtonUp(0));
    Step();
    EXPECT_EQ(Input::touchCount(), 0);
}

TEST_F(InputTest, TouchesLeaveTheMouseAloneWhenSimulationIsOff) {
    Input::SetSimulateMouseWithTouches(false);
    script->BeginTouch(1, 0, Vector2(50, 50));
    Step();
    EXPECT_EQ(Input::touchCount(), 1);
    // The touch itself is still counted, but it neither presses button 0 nor moves the pointer
    // from its start at the origin.
    EXPECT_FALSE(Input::GetMouseButton(0));
    EXPECT_EQ(Input::mousePosition(), Vector3(0, 0, 0));
}

TEST_F(InputTest, MouseAxesArePointerPixelsTimesATenth) {
    script->MovePointer(1, Vector2(100, 100));
    script->PressPointer(2, Vector2(300, 100));  // the pointer lands there: no movement
    script->MovePointer(3, Vector2(320, 100)).MovePointer(3, Vector2(350, 90));
    script->ReleasePointer(4, Vector2(340, 90));  // the motion into the release counts
    // Frame 1 moves from 0 to 100, giving 10. Frame 2 jumps 200 pixels by a press and gives 0.
    // Frame 3 sums both moves, 300 to 350, for 5. Frame 4 goes back by 10 for -1, and frame 5 has
    // no event.
    for (float expected : {100 * 0.1f, 0.0f, 5.0f, -1.0f, 0.0f}) {
        Step();
        EXPECT_NEAR(Input::GetAxis("Mouse X"), expected, 1e-5f) << "frame " << Time::frameCount();
        // Mouse axes are not eased, so the raw and the normal read agree.
        EXPECT_EQ(Input::GetAxisRaw("Mouse X"), Input::GetAxis("Mouse X"));
    }
    EXPECT_EQ(Input::mousePosition(), Vector3(340, 90, 0));
}

TEST_F(InputTest, KeyboardAxes) {
    script->KeyDown(1, KeyCode::D);
    script->KeyDown(6, KeyCode::LeftArrow);  // D and left together: raw 0
    script->KeyUp(8, KeyCode::D);            // left alone: reversal snaps to 0 first
    script->KeyDown(9, KeyCode::W);
    const float raw[] = {1, 1, 1, 1, 1, 0, 0, -1, -1};
    // At 0.1 s per step the value moves by 0.3 towards the raw one and stops at 1, so 0.9 becomes
    // 1.0 and not 1.2. With both keys down it falls by 0.3. On the reversal it is set from 0.4 to
    // 0 first and then reaches -0.3; without that reset it would be 0.1.
    const float eased[] = {0.3f, 0.6f, 0.9f, 1.0f, 1.0f, 0.7f, 0.4f, -0.3f, -0.6f};
    for (int i = 0; i < 9; ++i) {
        Step(0.1f);
        EXPECT_EQ(Input::GetAxisRaw("Horizontal"), raw[i]) << i;
        EXPECT_NEAR(Input::GetAxis("Horizontal"), eased[i], 1e-5f) << i;
    }
    EXPECT_EQ(Input::GetAxisRaw("Vertical"), 1.0f);
}

TEST_F(InputTest, BadReadsAreLoggedAndReadAsNothing) {
    LogCapture capture;
    Step();
    EXPECT_EQ(Input::GetAxis("Jump Axis"), 0.0f);
    EXPECT_EQ(Input::GetAxis("Jump Axis"), 0.0f);
    // Axes are often read once per frame, so repeating the error for the same name would flood the
    // log.
    EXPECT_EQ(capture.Count(LogType::Error), 1u);  // once per name
    EXPECT_FALSE(Input::GetButton("Fire9"));
    Touch t = Input::GetTouch(0);
    // A bad index yields a placeholder touch, recognisable by finger id -1 and the cancelled
    // phase.
    EXPECT_EQ(t.fingerId(), -1);
    EXPECT_EQ(t.phase(), TouchPhase::Canceled);
    EXPECT_FALSE(Input::GetKey(static_cast<KeyCode>(9999)));
    EXPECT_FALSE(Input::GetMouseButton(7));
    // The unknown axis made one error; the four reads after it add two between them, so not each
    // bad read is logged.
    EXPECT_EQ(capture.Count(LogType::Error), 3u);

    // Events that make no sense are logged and dropped without touching the state.
    script->MoveTouch(ScriptedInput::kNextFrame, 3, Vector2(1, 1));
    script->PressPointer(ScriptedInput::kNextFrame, Vector2(1, 1), 5);
    Step();
    EXPECT_TRUE(capture.Contains(LogType::Warning, "finger 3 is not down"));
    EXPECT_TRUE(capture.Contains(LogType::Error, "mouse button 5"));
    EXPECT_EQ(Input::touchCount(), 0);
}

TEST_F(InputTest, TimeScheduledEventsApplyWhenTheUnscaledClockReachesThem) {
    Time::SetTimeScale(0.0f);  // paused game time must not hold input back
    // Due at 0.05 s: two steps reach 0.04 s, the third 0.06 s. With the time scale at 0 the scaled
    // clock would not get there.
    script->AddAtTime(0.05, InputEvent::KeyDown(KeyCode::Return));
    Step();
    Step();
    EXPECT_FALSE(Input::GetKey(KeyCode::Return));
    Step();  // unscaled time 0.06
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Return));
    EXPECT_EQ(script->pendingCount(), 0);
}

// Events due in one snapshot come in the order they were added, whichever clock they wait for.
TEST_F(InputTest, DueEventsComeInTheOrderTheyWereAdded) {
    // A separate queue, polled directly with frame 5 and time 0, so no engine step is involved.
    ScriptedInput s;
    s.Add(5, InputEvent::KeyDown(KeyCode::A));
    s.AddAtTime(0.0, InputEvent::KeyDown(KeyCode::B));
    s.Add(3, InputEvent::KeyDown(KeyCode::C));
    s.Add(ScriptedInput::kNextFrame, InputEvent::KeyDown(KeyCode::D));
    s.Add(9, InputEvent::KeyDown(KeyCode::E));
    std::vector<InputEvent> out;
    s.Poll(5, 0.0, out);
    std::vector<KeyCode> keys;
    for (const InputEvent& e : out) keys.push_back(e.key);
    // C was due in frame 3 and so earlier than A, yet it keeps its place behind A and B. E waits
    // for frame 9 and is the one still pending.
    EXPECT_EQ(keys, (std::vector<KeyCode>{KeyCode::A, KeyCode::B, KeyCode::C, KeyCode::D}));
    EXPECT_EQ(s.pendingCount(), 1);
}

TEST_F(InputTest, RecordedScriptPlaysItsEvents) {
    // The text covers comment lines, trailing comments, an optional button after the position of
    // "up", and times marked by an "s" next to plain frame numbers.
    auto result = RecordedInput::Parse(R"(# a launch and a swipe
2 down 540 400
3 move 540 300   # pull
4 up 540 200 0
0.1s touch-begin 0 500 900
0.12s touch-move 0 560 900
7 key-down escape
)");
    ASSERT_TRUE(result.ok());
    EXPECT_EQ(result.input->eventCount(), 6);
    Input::SetSource(result.input);
    auto* w = GameObject::Create("watcher")->AddComponent<Watcher>();
    std::vector<float> mouseY;
    for (int i = 0; i < 7; ++i) {
        Step();
        mouseY.push_back(Input::GetAxis("Mouse Y"));
        // 0.12 s is reached in the sixth step, so the touch-move from 500 to 560 shows up there.
        if (Time::frameCount() == 6) {
            ASSERT_EQ(Input::touchCount(), 1);
            EXPECT_EQ(Input::GetTouch(0).phase(), TouchPhase::Moved);
            EXPECT_EQ(Input::GetTouch(0).deltaPosition(), Vector2(60, 0));
        }
    }
    EXPECT_EQ(w->mouse, std::vector<std::string>({"-", "HD", "H", "U", "HD", "H", "H"}));  // 0.1 s is frame 5
    // Index 2 is frame 3: the pointer drops from 400 to 300, and 100 pixels make -10. Frame 4 adds
    // the same amount through the position of the release.
    EXPECT_NEAR(mouseY[2], -10.0f, 1e-5f);
    EXPECT_NEAR(mouseY[3], -10.0f, 1e-5f);
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Escape));
}

TEST_F(InputTest, RecordedScriptReportsBadLinesWithTheirNumbers) {
    LogCapture capture;
    auto result = RecordedInput::Parse(
        "1 down 10 10\n"
        "2 jump 1 2\n"
        "x move 1 2\n"
        "3 move 1\n"
        "4 down 1 2 7\n"
        "5 key-down Banana\n"
        "-1 move 1 2\n"
        "99999999999 move 1 2\n"
        "1.5q move 1 2\n"
        "6 touch-begin -2 1 2\n"
        "7 move nan 2\n"
        "lonely\n"
        "\n"
        "-0.5s move 1 2\n"
        "8 up 10 10\n",
        "swipe.txt");
    struct Expect {
        int line;
        const char* fragment;
    };
    // Pairs a line number with a part of its message. A negative frame and one too large both
    // count as out of range, "nan" is refused as a coordinate, and a time may not be negative.
    const Expect expected[] = {
        {2, "unknown event \"jump\""}, {3, "bad frame or time \"x\""}, {4, "takes 2 arguments, got 1"},
        {5, "bad mouse button \"7\""}, {6, "unknown key \"Banana\""}, {7, "out of range"},
        {8, "out of range"},           {9, "bad frame or time"},       {10, "bad finger id \"-2\""},
        {11, "bad coordinate \"nan\""}, {12, "expected <frame or time>"}, {14, "bad time \"-0.5s\""},
    };
    // Stops the test on a different count, as the loop below indexes both lists by the same i.
    ASSERT_EQ(result.errors.size(), std::size(expected));
    for (size_t i = 0; i < std::size(expected); ++i) {
        EXPECT_EQ(result.errors[i].line, expected[i].line);
        EXPECT_NE(result.errors[i].message.find(expected[i].fragment), std::string::npos) << result.errors[i].message;
    }
    EXPECT_TRUE(capture.Contains(LogType::Error, "swipe.txt:5: "));
    // A result can carry errors and a usable input together: ok() tells whether the script was
    // clean, not whether there is something to play.
    EXPECT_FALSE(result.ok());
    EXPECT_EQ(result.input->eventCount(), 2);  // the good lines still play

    auto missing = RecordedInput::Load("/nonexistent/dir/input.txt");
    // An unreadable file gives no input at all, unlike a file with bad lines, so callers must
    // check for null before using it.
    EXPECT_EQ(missing.input, nullptr);
    EXPECT_TRUE(capture.Contains(LogType::Error, "cannot be read"));
}

// A script from outside, all of it bad: the first few bad lines are reported with their numbers, the
// rest counted; the log gets no more lines than that.
TEST_F(InputTest, RecordedScriptReportsTheFirstBadLinesAndCountsTheRest) {
    std::string text;
    for (int i = 0; i < 100000; ++i) text += "x move 1 2\n";
    text += "1 move 1 2\n";
    LogCapture capture;
    auto result = RecordedInput::Parse(text, "big.txt");
    // The count covers the bad lines in full, while the stored list stops at kReportedErrors. The
    // summary of 99980 more fits a limit of 20.
    EXPECT_EQ(result.errorCount, 100000);
    ASSERT_EQ(result.errors.size(), RecordedInput::kReportedErrors);
    EXPECT_EQ(result.errors.back().line, static_cast<int>(RecordedInput::kReportedErrors));
    // One log entry for each stored error, plus one for the summary.
    EXPECT_EQ(capture.Entries().size(), RecordedInput::kReportedErrors + 1);
    EXPECT_TRUE(capture.Contains(LogType::Error, "big.txt: 99980 more bad lines"));
    EXPECT_EQ(result.input->eventCount(), 1);
    EXPECT_FALSE(result.ok());
}

// Raw bytes of a bad line are shown escaped, never passed to the terminal; an overlong line is refused
// without being echoed.
TEST_F(InputTest, RecordedScriptShowsBadBytesEscapedAndRefusesOverlongLines) {
    // Built with a length, since a zero byte inside a plain literal would end the string when it
    // is converted.
    const std::string nul(1, '\0');
    const std::string text = "1 ju" + nul + "mp\x1b[2J\x9b 1 2\n" + "2 move " + std::string(5000, '9') + " 1\n3 move 1 2";
    LogCapture capture;
    auto result = RecordedInput::Parse(text, "odd.txt");
    ASSERT_EQ(result.errors.size(), 2u);
    // Control bytes and bytes above ASCII appear as \x and two hex digits. The printable "[2J"
    // stays as it is, harmless without the escape byte before it.
    EXPECT_NE(result.errors[0].message.find("ju\\x00mp\\x1B[2J\\x9B"), std::string::npos) << result.errors[0].message;
    EXPECT_EQ(result.errors[1].line, 2);
    EXPECT_NE(result.errors[1].message.find("longer than 4096 bytes"), std::string::npos);
    // The refused line has over 5000 bytes, so a message under 200 cannot contain it.
    EXPECT_LT(result.errors[1].message.size(), 200u);
    for (const LogEntry& e : capture.Entries()) {
        EXPECT_EQ(e.text.find('\0'), std::string::npos);
        EXPECT_EQ(e.text.find('\x1b'), std::string::npos);
    }
    // The third line has no line end and still yields its event; the overlong line before it does
    // not upset the reading.
    EXPECT_EQ(result.input->eventCount(), 1);

    // The same from a file, read in pieces: the long line (here without an end) is never held whole.
    const std::string path = ::testing::TempDir() + "/digger_long_line.txt";
    {
        std::ofstream out(path, std::ios::binary);
        out << "1 move 1 2\n4 move " << std::string(1000000, '7');
    }
    auto loaded = RecordedInput::Load(path);
    // The million digits count as one bad line, although they span many pieces of reading.
    ASSERT_EQ(loaded.errorCount, 1);
    EXPECT_EQ(loaded.errors[0].line, 2);
    EXPECT_EQ(loaded.input->eventCount(), 1);
    std::remove(path.c_str());
}

TEST_F(InputTest, RecordedScriptLoadsFromAFile) {
    std::string path = ::testing::TempDir() + "/digger_input_test.txt";
    {
        std::ofstream out(path);
        // The carriage return must not become part of the key name, or "a" would be unknown. The
        // two lines also show that the case of a key name does not matter.
        out << "1 key-down a\r\n2 key-up A\r\n";  // written on another system, CRLF line ends
    }
    auto result = RecordedInput::Load(path);
    ASSERT_TRUE(result.ok());
    Input::SetSource(result.input);
    Step();
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::A));
    Step();
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::A));
    std::remove(path.c_str());
}
