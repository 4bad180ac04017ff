#include "engine/input/ScriptedInput.h"

#include <algorithm>

namespace engine {

ScriptedInput& ScriptedInput::PressPointer(int frame, const Vector2& position, int button) {
    return Add(frame, InputEvent::PointerDown(position, button));
}
ScriptedInput& ScriptedInput::MovePointer(int frame, const Vector2& position) {
    return Add(frame, InputEvent::PointerMove(position));
}
ScriptedInput& ScriptedInput::ReleasePointer(int frame, const Vector2& position, int button) {
    return Add(frame, InputEvent::PointerUp(position, button));
}
ScriptedInput& ScriptedInput::BeginTouch(int frame, int fingerId, const Vector2& position) {
    return Add(frame, InputEvent::TouchBegin(fingerId, position));
}
ScriptedInput& ScriptedInput::MoveTouch(int frame, int fingerId, const Vector2& position) {
    return Add(frame, InputEvent::TouchMove(fingerId, position));
}
ScriptedInput& ScriptedInput::EndTouch(int frame, int fingerId, const Vector2& position) {
    return Add(frame, InputEvent::TouchEnd(fingerId, position));
}
ScriptedInput& ScriptedInput::CancelTouch(int frame, int fingerId, const Vector2& position) {
    return Add(frame, InputEvent::TouchCancel(fingerId, position));
}
ScriptedInput& ScriptedInput::KeyDown(int frame, KeyCode key) { return Add(frame, InputEvent::KeyDown(key)); }
ScriptedInput& ScriptedInput::KeyUp(int frame, KeyCode key) { return Add(frame, InputEvent::KeyUp(key)); }

ScriptedInput& ScriptedInput::Add(int frame, const InputEvent& e) {
    mPending.push_back({false, frame, 0.0, mNextSequence++, e});
    return *this;
}

ScriptedInput& ScriptedInput::AddAtTime(double seconds, const InputEvent& e) {
    mPending.push_back({true, 0, seconds, mNextSequence++, e});
    return *this;
}

void ScriptedInput::Poll(int frame, double unscaledTime, std::vector<InputEvent>& out) {
    std::vector<Scheduled> due;
    // Frame times are floats summed into the clock, so "reached" allows a tenth of a millisecond.
    auto isDue = [&](const Scheduled& s) {
        if (s.byTime) return s.time <= unscaledTime + 1e-4;
        return s.frame == kNextFrame || s.frame <= frame;
    };
    for (const Scheduled& s : mPending)
        if (isDue(s)) due.push_back(s);
    if (due.empty()) return;
    mPending.erase(std::remove_if(mPending.begin(), mPending.end(), isDue), mPending.end());
    std::stable_sort(due.begin(), due.end(), [](const Scheduled& a, const Scheduled& b) {
        return a.sequence < b.sequence;
    });
    for (const Scheduled& s : due) out.push_back(s.event);
}

}  // namespace engine
