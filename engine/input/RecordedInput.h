#pragma once
// Input read from a text script, the format the game program takes with its input option.
//
// One event per line. Blank lines are skipped, and '#' starts a comment that runs to the end of the line.
// Fields are separated by blanks:
//
//     <when> <event> <arguments...>
//
// <when>    a frame number: "12" applies the event in the input snapshot of frame 12 (the first frame
//           stepped is frame 1); or a time: "1.5s" applies it in the first frame whose unscaled game time
//           has reached 1.5 seconds.
// <event>   down X Y [BUTTON]       pointer button pressed at X Y (BUTTON 0 left, 1 right, 2 middle;
//                                   0 when left out)
//           up X Y [BUTTON]         pointer button released at X Y
//           move X Y                pointer moved to X Y
//           touch-begin ID X Y      finger ID (0 or more) comes down at X Y
//           touch-move ID X Y       finger ID moves to X Y
//           touch-end ID X Y        finger ID lifts at X Y
//           touch-cancel ID X Y     the system takes finger ID away at X Y
//           key-down KEY            key pressed; KEY is a key name in any case: A..Z, 0..9, Space,
//           key-up KEY              Return (or Enter), Escape (or Esc), Backspace, Tab, UpArrow (or Up),
//                                   DownArrow, LeftArrow, RightArrow, LeftShift, RightShift,
//                                   LeftControl, RightControl, LeftAlt, RightAlt
// X and Y are screen pixels from the bottom-left corner (decimals allowed).
//
// Example:
//     # launch with the sling, then steer right
//     30 down 540 400
//     31 move 540 300
//     50 up 540 200
//     2.5s touch-begin 0 500 900
//     2.6s touch-move 0 560 900
//     2.7s touch-end 0 560 900
//
// A line that does not parse is reported with its line number and left out; the other lines still play.
// Only the first kReportedErrors bad lines are kept and logged, the rest counted; a line longer than
// kMaxLineBytes is bad (and is never held whole). Bytes of a bad line are shown escaped (\xNN).
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/input/ScriptedInput.h"

namespace engine {

struct InputParseError {
    int line = 0;
    std::string message;
};

class RecordedInput : public ScriptedInput {
public:
    static constexpr size_t kReportedErrors = 20;
    static constexpr size_t kMaxLineBytes = 4096;

    struct ParseResult {
        std::shared_ptr<RecordedInput> input;  // never null from Parse; null from Load when unreadable
        std::vector<InputParseError> errors;   // the first kReportedErrors bad lines
        int errorCount = 0;                    // every bad line
        bool ok() const { return input != nullptr && errorCount == 0; }
    };

    // Reads a whole script. Each reported bad line is logged as "<sourceName>:<line>: <message>" and
    // skipped; when there were more, one line "<sourceName>: <n> more bad lines" follows.
    static ParseResult Parse(std::string_view text, std::string_view sourceName = "input script");
    // Reads a file in pieces, so memory follows the events rather than the file's size; an unreadable
    // file is logged and gives no input.
    static ParseResult Load(const std::string& path);

    // Number of events read.
    int eventCount() const { return mEventCount; }

private:
    int mEventCount = 0;
};

}  // namespace engine
