#pragma once
// Input as scripts read it: one snapshot per frame, taken in the frame loop's input phase. Events that
// arrive between two frames (from the installed source or injected directly) become the state of the next
// frame, so "down" and "up" are true in exactly one frame. The first touch also acts as mouse button 0
// and moves the pointer. Screen coordinates are pixels from the bottom-left corner.
#include <memory>
#include <string_view>
#include <vector>

#include "engine/input/KeyCode.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace engine {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    Touch() = default;
    Touch(int fingerId, const Vector2& position, const Vector2& deltaPosition, TouchPhase phase)
        : mFingerId(fingerId), mPosition(position), mDeltaPosition(deltaPosition), mPhase(phase) {}

    int fingerId() const { return mFingerId; }
    Vector2 position() const { return mPosition; }
    // Movement since the previous frame.
    Vector2 deltaPosition() const { return mDeltaPosition; }
    // Unscaled frame time of the frame that moved it (0 when it did not move).
    float deltaTime() const { return mDeltaTime; }
    TouchPhase phase() const { return mPhase; }
    int tapCount() const { return 1; }

    void SetFingerId(int id) { mFingerId = id; }
    void SetPosition(const Vector2& p) { mPosition = p; }
    void SetDeltaPosition(const Vector2& d) { mDeltaPosition = d; }
    void SetDeltaTime(float dt) { mDeltaTime = dt; }
    void SetPhase(TouchPhase phase) { mPhase = phase; }

private:
    int mFingerId = -1;
    Vector2 mPosition;
    Vector2 mDeltaPosition;
    float mDeltaTime = 0.0f;
    TouchPhase mPhase = TouchPhase::Canceled;
};

enum class InputEventKind {
    PointerDown,  // button pressed at `position` (the pointer goes there first)
    PointerUp,    // button released at `position`
    PointerMove,
    TouchBegin,
    TouchMove,
    TouchEnd,
    TouchCancel,
    KeyDown,
    KeyUp,
};

struct InputEvent {
    InputEventKind kind = InputEventKind::PointerMove;
    Vector2 position;
    int button = 0;    // pointer events: 0 left, 1 right, 2 middle
    int fingerId = 0;  // touch events
    KeyCode key = KeyCode::None;

    static InputEvent PointerDown(const Vector2& p, int button = 0) { return {InputEventKind::PointerDown, p, button}; }
    static InputEvent PointerUp(const Vector2& p, int button = 0) { return {InputEventKind::PointerUp, p, button}; }
    static InputEvent PointerMove(const Vector2& p) { return {InputEventKind::PointerMove, p}; }
    static InputEvent TouchBegin(int id, const Vector2& p) { return {InputEventKind::TouchBegin, p, 0, id}; }
    static InputEvent TouchMove(int id, const Vector2& p) { return {InputEventKind::TouchMove, p, 0, id}; }
    static InputEvent TouchEnd(int id, const Vector2& p) { return {InputEventKind::TouchEnd, p, 0, id}; }
    static InputEvent TouchCancel(int id, const Vector2& p) { return {InputEventKind::TouchCancel, p, 0, id}; }
    static InputEvent KeyDown(KeyCode k) { return {InputEventKind::KeyDown, {}, 0, 0, k}; }
    static InputEvent KeyUp(KeyCode k) { return {InputEventKind::KeyUp, {}, 0, 0, k}; }
};

// Where input comes from: a test script, a recorded file or a window.
class InputSource {
public:
    virtual ~InputSource() = default;
    // Appends, in order, the events that take effect in the snapshot of `frame` (the frame count of the
    // frame being stepped); `unscaledTime` is that frame's unscaled game time.
    virtual void Poll(int frame, double unscaledTime, std::vector<InputEvent>& out) = 0;
};

class Input {
public:
    // The source polled at every snapshot (none at first; the engine's reset removes it).
    static void SetSource(std::shared_ptr<InputSource> source);
    static std::shared_ptr<InputSource> source();
    // Queues an event for the next snapshot, before the source's events.
    static void Inject(const InputEvent& e);

    static int touchCount();
    // A bad index is logged and gives a canceled touch with finger id -1.
    static Touch GetTouch(int index);
    static const std::vector<Touch>& touches();
    // Whether the first touch also drives mouse button 0 and the pointer (default true).
    static bool simulateMouseWithTouches();
    static void SetSimulateMouseWithTouches(bool value);

    // Buttons 0 (left), 1 (right), 2 (middle); other numbers read as not pressed.
    static bool GetMouseButton(int button);
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButtonUp(int button);
    // Pointer position in pixels, z = 0.
    static Vector3 mousePosition();

    // "Mouse X" / "Mouse Y": the pointer's movement in this frame in pixels x 0.1. "Horizontal" /
    // "Vertical": the arrows or A/D and S/W; GetAxis eases towards the keys at 3 units a second (snapping
    // to 0 on reversal), GetAxisRaw gives -1, 0 or 1. "Mouse ScrollWheel" reads 0. Other names are
    // logged once and read 0.
    static float GetAxis(std::string_view axisName);
    static float GetAxisRaw(std::string_view axisName);
    // Virtual buttons: "Fire1" (mouse 0 or left control), "Jump" (space), "Submit" (return), "Cancel"
    // (escape). Other names are logged once and read as not pressed.
    static bool GetButton(std::string_view buttonName);
    static bool GetButtonDown(std::string_view buttonName);
    static bool GetButtonUp(std::string_view buttonName);

    static bool GetKey(KeyCode key);
    static bool GetKeyDown(KeyCode key);
    static bool GetKeyUp(KeyCode key);
    static bool anyKey();
    static bool anyKeyDown();

    // Engine internal: takes the snapshot of the current frame (the frame loop's input phase).
    static void Snapshot(int frame, double unscaledTime, float unscaledDeltaTime);
};

}  // namespace engine
