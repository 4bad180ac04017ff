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
    // kNextFrame (-1) lies before every frame, so it is due at the next snapshot.
    mByFrame.Insert({static_cast<double>(frame), mNextSequence++, e});
    return *this;
}

ScriptedInput& ScriptedInput::AddAtTime(double seconds, const InputEvent& e) {
    mByTime.Insert({seconds, mNextSequence++, e});
    return *this;
}

int ScriptedInput::pendingCount() const {
    return static_cast<int>(mByFrame.items.size() - mByFrame.head + mByTime.items.size() - mByTime.head);
}

void ScriptedInput::Queue::Insert(Scheduled s) {
    // Scripts add in time order, so this is nearly always the end.
    auto at = std::upper_bound(items.begin() + static_cast<std::ptrdiff_t>(head), items.end(), s.when,
                               [](double when, const Scheduled& x) { return when < x.when; });
    items.insert(at, s);
}

size_t ScriptedInput::Queue::Due(double until) const {
    size_t n = 0;
    while (head + n < items.size() && items[head + n].when <= until) ++n;
    return n;
}

void ScriptedInput::Queue::Drop(size_t count) {
    head += count;
    // Handed-out events are let go once they are half of the queue.
    if (head > 64 && head * 2 > items.size()) {
        items.erase(items.begin(), items.begin() + static_cast<std::ptrdiff_t>(head));
        head = 0;
    }
}

void ScriptedInput::Poll(int frame, double unscaledTime, std::vector<InputEvent>& out) {
    // Frame times are floats summed into the clock, so "reached" allows a tenth of a millisecond.
    const size_t byFrame = mByFrame.Due(static_cast<double>(frame));
    const size_t byTime = mByTime.Due(unscaledTime + 1e-4);
    if (byFrame + byTime == 0) return;
    // The due events of both queues in the order they were added.
    std::vector<const Scheduled*> due;
    due.reserve(byFrame + byTime);
    for (size_t i = 0; i < byFrame; ++i) due.push_back(&mByFrame.items[mByFrame.head + i]);
    for (size_t i = 0; i < byTime; ++i) due.push_back(&mByTime.items[mByTime.head + i]);
    std::sort(due.begin(), due.end(), [](const Scheduled* a, const Scheduled* b) { return a->sequence < b->sequence; });
    for (const Scheduled* s : due) out.push_back(s->event);
    mByFrame.Drop(byFrame);
    mByTime.Drop(byTime);
}

}  // namespace engine
