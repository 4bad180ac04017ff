/*
 * Turns input events into a per-frame picture of keys, mouse buttons, pointer and touches that the
 * query methods read. Injected events queue up until Snapshot, which clears the last frame's
 * edges, applies the queue together with what the source polls, and then eases the keyboard axes.
 * Snapshot is called from a frame hook that is registered on the first use of Live, so the public
 * methods reach the shared State through Live. A touch can also act as mouse button 0, which lets
 * mouse code work with fingers.
 */
#include "engine/input/Input.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <set>
#include <string>

#include "engine/base/FrameHooks.h"
#include "engine/base/Log.h"
#include "engine/core/Time.h"
#include "engine/math/Maths.h"

namespace engine {

namespace {

// Applied to the frame's pointer movement in GetAxisRaw: a move of 20 reads as 2.0.
constexpr float kMouseAxisScale = 0.1f;
// Axis units per second: at 3, a frame of 0.02 seconds moves an axis by 0.06, and going from 0 to
// 1 takes a third of a second.
constexpr float kKeyAxisSensitivity = 3.0f;
constexpr float kKeyAxisGravity = 3.0f;

// held is the current level; down and up record changes of it until the next Snapshot. A press and
// release within one frame leaves both edges set with held false, so a quick tap is still seen. A
// repeated press while held makes no new edge.
struct ButtonState {
    bool held = false;
    bool down = false;
    bool up = false;
    void Press() {
        if (held) return;
        held = true;
        down = true;
    }
    void Release() {
        if (!held) return;
        held = false;
        up = true;
    }
};

struct State {
    std::array<ButtonState, kKeyCodeLimit> keys{};
    std::array<ButtonState, 3> mouse{};
    Vector2 pointer;
    Vector2 pointerDelta;
    std::vector<Touch> touches;
    int primaryTouch = -1;  // finger acting as mouse 0, -1 when none
    bool simulateMouse = true;
    float horizontal = 0.0f;
    float vertical = 0.0f;
    std::vector<InputEvent> injected;
    // This frame's events while they are applied; kept with the injected list so that neither
    // allocates once both have grown.
    std::vector<InputEvent> applying;
    std::shared_ptr<InputSource> source;
    std::set<std::string, std::less<>> reportedNames;
    // Time step of the current snapshot, kept for Apply to stamp on touches that have events.
    float frameDelta = 0.0f;

    // Room for ten fingers and a frame's worth of events from the start: the first touch of a run
    // comes in mid-play.
    State() {
        touches.reserve(10);
        injected.reserve(16);
        applying.reserve(16);
    }
};

State& S();

void EnsureHooks() {
    // The initializer of a local static runs once, so the hooks are added a single time however
    // often Live is called.
    static const bool registered = [] {
        AddFrameHook(FrameHookPoint::Input, [](float dt) {
            Input::Snapshot(Time::frameCount(), Time::unscaledTimeAsDouble(), dt);
        });
        // Replaces the whole State, so the source, queued events, settings and reported names go
        // as well.
        AddResetHook([] { S() = State(); });
        return true;
    }();
    (void)registered;
}

State& S() {
    static State state;
    return state;
}

State& Live() {
    EnsureHooks();
    return S();
}

bool ValidKey(KeyCode key) {
    int v = static_cast<int>(key);
    // The range test must pass before a key can index the keys array; it also refuses 0.
    return v > 0 && v < kKeyCodeLimit && IsValidKeyCode(v);
}

// Ended and canceled touches stay listed until the next Snapshot, so they are skipped here;
// otherwise a finger coming down again would be taken for the lifted one.
Touch* FindActive(State& s, int id) {
    for (Touch& t : s.touches)
        if (t.fingerId() == id && t.phase() != TouchPhase::Ended && t.phase() != TouchPhase::Canceled) return &t;
    return nullptr;
}

// Unknown axis and button names are a content error: said once, then read as nothing.
void ReportUnknown(State& s, std::string_view kind, std::string_view name) {
    std::string key = std::string(kind) + ":" + std::string(name);
    // insert reports true only for a new entry, so a query repeated each frame logs its unknown
    // name once.
    if (s.reportedNames.insert(key).second)
        Debug::LogError("Input " + std::string(kind) + " \"" + std::string(name) + "\" is not set up");
}

bool Held(const State& s, KeyCode k) { return s.keys[static_cast<int>(k)].held; }

// Opposite keys cancel to 0, and two keys for the same direction count once: D with RightArrow
// gives 1, not 2.
float RawKeyAxis(const State& s, KeyCode plusA, KeyCode plusB, KeyCode minusA, KeyCode minusB) {
    float v = 0.0f;
    if (Held(s, plusA) || Held(s, plusB)) v += 1.0f;
    if (Held(s, minusA) || Held(s, minusB)) v -= 1.0f;
    return v;
}

float RawHorizontal(const State& s) {
    return RawKeyAxis(s, KeyCode::RightArrow, KeyCode::D, KeyCode::LeftArrow, KeyCode::A);
}
float RawVertical(const State& s) { return RawKeyAxis(s, KeyCode::UpArrow, KeyCode::W, KeyCode::DownArrow, KeyCode::S); }

// With dt 0.02, a value of 0.5 and raw -1 drops to 0 and then moves to -0.06; with no key held,
// 0.5 falls to 0.44.
float Ease(float value, float raw, float dt) {
    if (raw != 0.0f) {
        if (value != 0.0f && (value > 0.0f) != (raw > 0.0f)) value = 0.0f;  // snap on reversal
        return Maths::MoveTowards(value, raw, kKeyAxisSensitivity * dt);
    }
    return Maths::MoveTowards(value, 0.0f, kKeyAxisGravity * dt);
}

bool Finite(const Vector2& p) { return std::isfinite(p.x) && std::isfinite(p.y); }

// Movement adds up over the frame, so moves of 3 and 4 give 7. With counts false the pointer jumps
// without any, so a touch landing far away does not swing the mouse axes.
void MovePointer(State& s, const Vector2& p, bool counts) {
    if (counts) s.pointerDelta += p - s.pointer;
    s.pointer = p;
}

void Apply(State& s, const InputEvent& e) {
    switch (e.kind) {
        case InputEventKind::KeyDown:
        case InputEventKind::KeyUp:
            if (!ValidKey(e.key)) {
                Debug::LogError("Input: key event with an unknown key code " + std::to_string(static_cast<int>(e.key)));
                return;
            }
            if (e.kind == InputEventKind::KeyDown) s.keys[static_cast<int>(e.key)].Press();
            else s.keys[static_cast<int>(e.key)].Release();
            return;
        default:
            break;
    }
    // NaN would spread through every later sum of positions. Key events have returned by now, as
    // they use no position.
    if (!Finite(e.position)) {
        Debug::LogError("Input: pointer or touch event with a non-finite position");
        return;
    }
    switch (e.kind) {
        case InputEventKind::PointerDown:
        case InputEventKind::PointerUp:
            if (e.button < 0 || e.button > 2) {
                Debug::LogError("Input: mouse button " + std::to_string(e.button) + " is not 0, 1 or 2");
                return;
            }
            if (e.kind == InputEventKind::PointerDown) {
                // A press lands where it is; only moves (and the motion into a release) count as movement.
                MovePointer(s, e.position, false);
                s.mouse[e.button].Press();
            } else {
                MovePointer(s, e.position, true);
                s.mouse[e.button].Release();
            }
            return;
        case InputEventKind::PointerMove: MovePointer(s, e.position, true); return;
        case InputEventKind::TouchBegin: {
            if (e.fingerId < 0) {
                Debug::LogError("Input: touch with a negative finger id");
                return;
            }
            // A second begin for a finger still down is treated as a move, which keeps one active
            // touch per finger id.
            if (Touch* t = FindActive(s, e.fingerId)) {
                Debug::LogWarning("Input: finger " + std::to_string(e.fingerId) + " began while already down");
                t->SetDeltaPosition(t->deltaPosition() + (e.position - t->position()));
                t->SetPosition(e.position);
                return;
            }
            // A finger that lifted earlier in this frame and comes down again replaces its old entry.
            s.touches.erase(std::remove_if(s.touches.begin(), s.touches.end(),
                                           [&](const Touch& t) { return t.fingerId() == e.fingerId; }),
                            s.touches.end());
            s.touches.emplace_back(e.fingerId, e.position, Vector2::Zero(), TouchPhase::Began);
            // Only a finger landing while no other is primary drives the mouse. When the primary
            // lifts, fingers already down do not take over; the next new touch does.
            if (s.simulateMouse && s.primaryTouch < 0) {
                s.primaryTouch = e.fingerId;
                MovePointer(s, e.position, false);
                s.mouse[0].Press();
            }
            return;
        }
        case InputEventKind::TouchMove:
        case InputEventKind::TouchEnd:
        case InputEventKind::TouchCancel: {
            Touch* t = FindActive(s, e.fingerId);
            if (t == nullptr) {
                Debug::LogWarning("Input: finger " + std::to_string(e.fingerId) + " is not down");
                return;
            }
            // Summed over all events of the frame: from 10 to 14 to 20 gives a delta of 10.
            t->SetDeltaPosition(t->deltaPosition() + (e.position - t->position()));
            t->SetPosition(e.position);
            t->SetDeltaTime(s.frameDelta);
            if (e.kind == InputEventKind::TouchMove) {
                // A touch that began this frame keeps Began even if it has moved, so code looking
                // for the start does not miss it.
                if (t->phase() != TouchPhase::Began) t->SetPhase(TouchPhase::Moved);
            } else {
                t->SetPhase(e.kind == InputEventKind::TouchEnd ? TouchPhase::Ended : TouchPhase::Canceled);
            }
            if (e.fingerId == s.primaryTouch) {
                // The pointer moves before the release, so in the frame of the button's up edge it
                // is where the finger lifted. A cancel releases too, or the button would stay
                // held.
                MovePointer(s, e.position, true);
                if (e.kind != InputEventKind::TouchMove) {
                    s.mouse[0].Release();
                    s.primaryTouch = -1;
                }
            }
            return;
        }
        default: return;
    }
}

// Finds the state behind a button name; second gets an alternative input, which only Fire1 has. An
// unknown name is reported and gives null.
const ButtonState* VirtualButton(State& s, std::string_view name, const ButtonState*& second) {
    second = nullptr;
    if (name == "Fire1") {
        second = &s.keys[static_cast<int>(KeyCode::LeftControl)];
        return &s.mouse[0];
    }
    if (name == "Jump") return &s.keys[static_cast<int>(KeyCode::Space)];
    if (name == "Submit") return &s.keys[static_cast<int>(KeyCode::Return)];
    if (name == "Cancel") return &s.keys[static_cast<int>(KeyCode::Escape)];
    ReportUnknown(s, "button", name);
    return nullptr;
}

}  // namespace

void Input::SetSource(std::shared_ptr<InputSource> source) { Live().source = std::move(source); }
std::shared_ptr<InputSource> Input::source() { return Live().source; }
void Input::Inject(const InputEvent& e) { Live().injected.push_back(e); }

void Input::Snapshot(int frame, double unscaledTime, float unscaledDeltaTime) {
    State& s = Live();
    s.frameDelta = unscaledDeltaTime;
    // Edges must be cleared before this frame's events are applied, or the new ones would be lost.
    for (auto& k : s.keys) k.down = k.up = false;
    for (auto& m : s.mouse) m.down = m.up = false;
    s.pointerDelta = Vector2::Zero();
    s.touches.erase(std::remove_if(s.touches.begin(), s.touches.end(),
                                   [](const Touch& t) {
                                       return t.phase() == TouchPhase::Ended || t.phase() == TouchPhase::Canceled;
                                   }),
                    s.touches.end());
    for (Touch& t : s.touches) {
        // A finger at rest may send no events, so each one starts the frame as unmoved until Apply
        // says otherwise.
        t.SetPhase(TouchPhase::Stationary);
        t.SetDeltaPosition(Vector2::Zero());
        t.SetDeltaTime(0.0f);
    }

    std::vector<InputEvent>& events = s.applying;
    events.clear();
    // Swapping leaves an empty queue, so an event injected from now on waits for the next
    // Snapshot.
    events.swap(s.injected);
    // The local copy keeps the source alive if its Poll replaces it through SetSource.
    if (auto source = s.source) {
        try {
            source->Poll(frame, unscaledTime, events);
        } catch (const std::exception& e) {
            // Injected events, and those the source added before it threw, are still applied
            // below.
            Debug::LogException(e, "Input source");
        }
    }
    for (size_t i = 0; i < events.size(); ++i) Apply(s, events[i]);
    events.clear();

    // Eased after the events, so the axes answer to keys pressed in this frame.
    s.horizontal = Ease(s.horizontal, RawHorizontal(s), unscaledDeltaTime);
    s.vertical = Ease(s.vertical, RawVertical(s), unscaledDeltaTime);
}

int Input::touchCount() { return static_cast<int>(Live().touches.size()); }

Touch Input::GetTouch(int index) {
    State& s = Live();
    if (index < 0 || index >= static_cast<int>(s.touches.size())) {
        Debug::LogError("Input.GetTouch: index " + std::to_string(index) + " is out of range (" +
                        std::to_string(s.touches.size()) + " touches)");
        return Touch();
    }
    return s.touches[index];
}

// Refers to the live list, which the next Snapshot changes; copy the touches to keep them longer.
const std::vector<Touch>& Input::touches() { return Live().touches; }

bool Input::simulateMouseWithTouches() { return Live().simulateMouse; }
void Input::SetSimulateMouseWithTouches(bool value) { Live().simulateMouse = value; }

// A button outside 0 to 2 reads as false, and the range test comes first so it cannot index the
// array.
bool Input::GetMouseButton(int button) { return button >= 0 && button < 3 && Live().mouse[button].held; }
bool Input::GetMouseButtonDown(int button) { return button >= 0 && button < 3 && Live().mouse[button].down; }
bool Input::GetMouseButtonUp(int button) { return button >= 0 && button < 3 && Live().mouse[button].up; }

Vector3 Input::mousePosition() {
    const Vector2& p = Live().pointer;
    return Vector3(p.x, p.y, 0.0f);
}

float Input::GetAxis(std::string_view axisName) {
    State& s = Live();
    if (axisName == "Horizontal") return s.horizontal;
    if (axisName == "Vertical") return s.vertical;
    // Only the two keyboard axes are eased; other names read the same in both methods.
    return GetAxisRaw(axisName);
}

float Input::GetAxisRaw(std::string_view axisName) {
    State& s = Live();
    if (axisName == "Mouse X") return s.pointerDelta.x * kMouseAxisScale;
    if (axisName == "Mouse Y") return s.pointerDelta.y * kMouseAxisScale;
    if (axisName == "Horizontal") return RawHorizontal(s);
    if (axisName == "Vertical") return RawVertical(s);
    // A known name that reads 0, so asking for it logs no error.
    if (axisName == "Mouse ScrollWheel") return 0.0f;
    ReportUnknown(s, "axis", axisName);
    return 0.0f;
}

bool Input::GetButton(std::string_view buttonName) {
    const ButtonState* second;
    const ButtonState* b = VirtualButton(Live(), buttonName, second);
    return b != nullptr && (b->held || (second != nullptr && second->held));
}

bool Input::GetButtonDown(std::string_view buttonName) {
    const ButtonState* second;
    const ButtonState* b = VirtualButton(Live(), buttonName, second);
    // An edge on either input counts, even if the other is held: a click with LeftControl down
    // still gives a Fire1 down.
    return b != nullptr && (b->down || (second != nullptr && second->down));
}

bool Input::GetButtonUp(std::string_view buttonName) {
    const ButtonState* second;
    const ButtonState* b = VirtualButton(Live(), buttonName, second);
    return b != nullptr && (b->up || (second != nullptr && second->up));
}

// An invalid key reads as false without a message, unlike a key event in Apply, which logs an
// error.
bool Input::GetKey(KeyCode key) { return ValidKey(key) && Live().keys[static_cast<int>(key)].held; }
bool Input::GetKeyDown(KeyCode key) { return ValidKey(key) && Live().keys[static_cast<int>(key)].down; }
bool Input::GetKeyUp(KeyCode key) { return ValidKey(key) && Live().keys[static_cast<int>(key)].up; }

bool Input::anyKey() {
    State& s = Live();
    // Mouse buttons count as well, and so does a finger acting as mouse 0.
    return std::any_of(s.keys.begin(), s.keys.end(), [](const ButtonState& k) { return k.held; }) ||
           std::any_of(s.mouse.begin(), s.mouse.end(), [](const ButtonState& m) { return m.held; });
}

bool Input::anyKeyDown() {
    State& s = Live();
    return std::any_of(s.keys.begin(), s.keys.end(), [](const ButtonState& k) { return k.down; }) ||
           std::any_of(s.mouse.begin(), s.mouse.end(), [](const ButtonState& m) { return m.down; });
}

}  // namespace engine
