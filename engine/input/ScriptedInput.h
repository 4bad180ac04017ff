#pragma once
// An input source that plays events scheduled by frame or by time: tests script presses, drags, touches
// and keys with it, and recorded files are read into one.
#include <cstdint>
#include <vector>

#include "engine/input/Input.h"

namespace engine {

class ScriptedInput : public InputSource {
public:
    // As a frame: the next snapshot, whatever its number.
    static constexpr int kNextFrame = -1;

    // Each call schedules one event for the snapshot of `frame` (the frame count of that frame; the
    // first frame is 1). A frame that has already passed applies at the next snapshot. Events of one
    // snapshot apply in the order they were added.
    ScriptedInput& PressPointer(int frame, const Vector2& position, int button = 0);
    ScriptedInput& MovePointer(int frame, const Vector2& position);
    ScriptedInput& ReleasePointer(int frame, const Vector2& position, int button = 0);
    ScriptedInput& BeginTouch(int frame, int fingerId, const Vector2& position);
    ScriptedInput& MoveTouch(int frame, int fingerId, const Vector2& position);
    ScriptedInput& EndTouch(int frame, int fingerId, const Vector2& position);
    ScriptedInput& CancelTouch(int frame, int fingerId, const Vector2& position);
    ScriptedInput& KeyDown(int frame, KeyCode key);
    ScriptedInput& KeyUp(int frame, KeyCode key);
    ScriptedInput& Add(int frame, const InputEvent& e);
    // Schedules for the first snapshot whose unscaled game time reaches `seconds` (within 0.1 ms, as
    // frame times summed into the clock are not exact).
    ScriptedInput& AddAtTime(double seconds, const InputEvent& e);

    // Events not yet handed out.
    int pendingCount() const;

    void Poll(int frame, double unscaledTime, std::vector<InputEvent>& out) override;

private:
    struct Scheduled {
        double when;  // the frame number, or the time in seconds
        uint64_t sequence;
        InputEvent event;
    };
    // Events ordered by when they are due (then by addition), one queue per clock, so a frame only
    // looks at the events it hands out; `head` is the first event not handed out yet.
    struct Queue {
        std::vector<Scheduled> items;
        size_t head = 0;
        void Insert(Scheduled s);
        size_t Due(double until) const;
        void Drop(size_t count);
    };
    Queue mByFrame;
    Queue mByTime;
    uint64_t mNextSequence = 0;
};

}  // namespace engine
