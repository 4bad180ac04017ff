/*
 * Turns a text script into scheduled input events. Parse cuts a string in memory into lines while
 * Load assembles them from file chunks, and both feed a LineReader that splits each line into
 * fields, reads the schedule and the event, and adds the result to the RecordedInput being built.
 * A bad line is counted and skipped without stopping the rest. Finish comes last, because it moves
 * the result out of the reader.
 */
#include "engine/input/RecordedInput.h"

#include <charconv>
#include <cmath>
#include <algorithm>
#include <fstream>

#include "engine/base/Log.h"
#include "engine/base/Utf8.h"

namespace engine {

namespace {

// The blank-separated fields of a line, into `out` (kept between lines, so it allocates once).
void Fields(std::string_view line, std::vector<std::string_view>& out) {
    // The views point into the caller's line, so they hold only until that storage changes; Load
    // reuses one buffer for every line.
    out.clear();
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) ++i;
        if (i >= line.size()) break;
        size_t start = i;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') ++i;
        out.push_back(line.substr(start, i - start));
    }
}

template <class T>
bool ParseNumber(std::string_view text, T& value) {
    // Must come before the first character is read below.
    if (text.empty()) return false;
    const char* first = text.data();
    const char* last = text.data() + text.size();
    if (*first == '+') ++first;  // from_chars takes no plus sign
    auto [ptr, ec] = std::from_chars(first, last, value);
    // Requiring the whole text to be consumed rejects trailing characters such as "12x"; a value
    // too large for T fails through the error code.
    return ec == std::errc() && ptr == last;
}

// A field of the line as a message shows it: in quotes, escaped and cut.
std::string Quoted(std::string_view text) {
    std::string out(1, '"');
    out += Printable(text);
    out += '"';
    return out;
}

// The readers below return false with the reason in `error` when their field is bad (bad lines are
// common in a damaged script, so no exceptions).

// The schedule of a line: a frame number or a time with a trailing 's'.
struct When {
    bool byTime = false;
    int frame = 0;
    double time = 0.0;
};

bool ParseWhen(std::string_view text, When& w, std::string& error) {
    // "1.5s" loses its last character and parses as 1.5, while a lone "s" leaves an empty number
    // and is rejected. The finiteness test is needed because from_chars accepts "inf" and "nan".
    if (!text.empty() && (text.back() == 's' || text.back() == 'S')) {
        double t;
        if (!ParseNumber(text.substr(0, text.size() - 1), t) || !std::isfinite(t) || t < 0.0) {
            error = "bad time " + Quoted(text) + " (expected seconds of 0 or more, as in 1.5s)";
            return false;
        }
        w.byTime = true;
        w.time = t;
        return true;
    }
    // Parsed wider than int so that 3000000000 gets the out-of-range message instead of being
    // reported as no number at all.
    long long f;
    if (!ParseNumber(text, f)) {
        error = "bad frame or time " + Quoted(text) + " (expected a frame number or seconds as in 1.5s)";
        return false;
    }
    if (f < 0 || f > 2147483647LL) {
        error = "frame number " + Printable(text) + " is out of range";
        return false;
    }
    w.frame = static_cast<int>(f);
    return true;
}

bool Coordinate(std::string_view text, float& v, std::string& error) {
    if (ParseNumber(text, v) && std::isfinite(v)) return true;
    error = "bad coordinate " + Quoted(text);
    return false;
}

// Stops at the first bad coordinate, so when both are bad the error names x.
bool Position(std::string_view x, std::string_view y, Vector2& p, std::string& error) {
    return Coordinate(x, p.x, error) && Coordinate(y, p.y, error);
}

bool FingerId(std::string_view text, int& id, std::string& error) {
    long long v;
    if (ParseNumber(text, v) && v >= 0 && v <= 2147483647LL) {
        id = static_cast<int>(v);
        return true;
    }
    error = "bad finger id " + Quoted(text) + " (expected a whole number of 0 or more)";
    return false;
}

bool Button(std::string_view text, int& b, std::string& error) {
    if (ParseNumber(text, b) && b >= 0 && b <= 2) return true;
    error = "bad mouse button " + Quoted(text) + " (expected 0, 1 or 2)";
    return false;
}

// Needs at least two fields, or the unsigned subtraction wraps; LineReader::Line checks that
// first. The schedule and event name are not arguments: "30 down 540 400" has four fields and two
// arguments.
bool ExpectArgs(const std::vector<std::string_view>& f, size_t minArgs, size_t maxArgs, std::string& error) {
    size_t args = f.size() - 2;
    if (args >= minArgs && args <= maxArgs) return true;
    std::string expected = minArgs == maxArgs ? std::to_string(minArgs)
                                              : std::to_string(minArgs) + " or " + std::to_string(maxArgs);
    error = Quoted(f[1]) + " takes " + expected + " arguments, got " + std::to_string(args);
    return false;
}

// Event names must match exactly in lower case, unlike key names. `e` is assigned only once every
// argument has parsed.
bool ParseEvent(const std::vector<std::string_view>& f, InputEvent& e, std::string& error) {
    std::string_view kind = f[1];
    Vector2 p;
    if (kind == "down" || kind == "up") {
        int button = 0;
        // The argument count is checked first, since the short-circuit keeps f[2] and f[3] from
        // being read when absent. Without a fifth field the button stays 0.
        if (!ExpectArgs(f, 2, 3, error) || !Position(f[2], f[3], p, error) ||
            (f.size() > 4 && !Button(f[4], button, error)))
            return false;
        e = kind == "down" ? InputEvent::PointerDown(p, button) : InputEvent::PointerUp(p, button);
        return true;
    }
    if (kind == "move") {
        if (!ExpectArgs(f, 2, 2, error) || !Position(f[2], f[3], p, error)) return false;
        e = InputEvent::PointerMove(p);
        return true;
    }
    if (kind == "touch-begin" || kind == "touch-move" || kind == "touch-end" || kind == "touch-cancel") {
        int id = 0;
        if (!ExpectArgs(f, 3, 3, error) || !FingerId(f[2], id, error) || !Position(f[3], f[4], p, error))
            return false;
        e = kind == "touch-begin"  ? InputEvent::TouchBegin(id, p)
            : kind == "touch-move" ? InputEvent::TouchMove(id, p)
            : kind == "touch-end"  ? InputEvent::TouchEnd(id, p)
                                   : InputEvent::TouchCancel(id, p);
        return true;
    }
    if (kind == "key-down" || kind == "key-up") {
        if (!ExpectArgs(f, 1, 1, error)) return false;
        auto key = KeyCodeFromName(f[2]);
        // KeyCodeFromName accepts "none" as a name, but a press of no key makes no sense as an
        // event, so it is refused here.
        if (!key || *key == KeyCode::None) {
            error = "unknown key " + Quoted(f[2]);
            return false;
        }
        e = kind == "key-down" ? InputEvent::KeyDown(*key) : InputEvent::KeyUp(*key);
        return true;
    }
    error = "unknown event " + Quoted(kind);
    return false;
}

// Reads a script line by line, keeping the first errors and counting the rest.
class LineReader {
public:
    explicit LineReader(std::string_view sourceName) : mSource(sourceName) {
        // Created up front, so a script whose lines are all bad still yields an input, just one
        // without events.
        mResult.input = std::make_shared<RecordedInput>();
    }

    // One line without its end; `overlong` when it ran past kMaxLineBytes (it is then cut there).
    void Line(std::string_view line, bool overlong) {
        // Counted before any early return, so blank, comment and bad lines keep later messages on
        // the right line number.
        ++mLine;
        std::string error;
        // Parse always passes false and relies on the size test. The check precedes comment
        // removal, so an overlong comment line is bad too.
        if (overlong || line.size() > RecordedInput::kMaxLineBytes) {
            Bad("the line is longer than " + std::to_string(RecordedInput::kMaxLineBytes) + " bytes");
            return;
        }
        if (size_t hash = line.find('#'); hash != std::string_view::npos) line = line.substr(0, hash);
        Fields(line, mFields);
        if (mFields.empty()) return;
        if (mFields.size() < 2) {
            Bad("expected <frame or time> <event> [arguments]");
            return;
        }
        When when;
        InputEvent e;
        // Both parts must succeed before anything is added, so a bad line leaves no partial event
        // behind.
        if (!ParseWhen(mFields[0], when, error) || !ParseEvent(mFields, e, error)) {
            Bad(error);
            return;
        }
        if (when.byTime)
            mResult.input->AddAtTime(when.time, e);
        else
            mResult.input->Add(when.frame, e);
        ++mEvents;
    }

    RecordedInput::ParseResult Finish(int& eventCount) {
        // With 25 bad lines, 20 are stored and logged one by one, and this reports 5 more.
        const int more = mResult.errorCount - static_cast<int>(mResult.errors.size());
        if (more > 0) Debug::LogError(Printable(mSource) + ": " + std::to_string(more) + " more bad lines");
        eventCount = mEvents;
        return std::move(mResult);
    }

    RecordedInput& input() { return *mResult.input; }

private:
    void Bad(const std::string& message) {
        // Incremented before the cap is tested, so the total includes errors that are neither
        // stored nor logged.
        ++mResult.errorCount;
        if (mResult.errors.size() >= RecordedInput::kReportedErrors) return;
        mResult.errors.push_back({mLine, message});
        Debug::LogError(Printable(mSource) + ":" + std::to_string(mLine) + ": " + message);
    }

    std::string mSource;
    std::vector<std::string_view> mFields;
    RecordedInput::ParseResult mResult;
    int mLine = 0;
    int mEvents = 0;
};

}  // namespace

RecordedInput::ParseResult RecordedInput::Parse(std::string_view text, std::string_view sourceName) {
    LineReader reader(sourceName);
    size_t pos = 0;
    // A final newline moves pos to the end of the text and adds no empty line; a last line without
    // one is still read.
    while (pos < text.size()) {
        size_t end = text.find('\n', pos);
        if (end == std::string_view::npos) end = text.size();
        reader.Line(text.substr(pos, end - pos), false);
        pos = end + 1;
    }
    // Taken before Finish, which empties the reader's pointer. The object itself lives on in the
    // returned result, so the count is written to the right place.
    RecordedInput& input = reader.input();
    return reader.Finish(input.mEventCount);
}

RecordedInput::ParseResult RecordedInput::Load(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        Debug::LogError("Input script \"" + Printable(path) + "\" cannot be read");
        ParseResult result;
        result.errors.push_back({0, "cannot read the file"});
        result.errorCount = 1;
        return result;
    }
    LineReader reader(path);
    // The current line, held up to its limit only: the rest of an overlong line is skipped.
    std::string line;
    bool overlong = false;
    char chunk[64 * 1024];
    while (in) {
        in.read(chunk, sizeof chunk);
        // The last read usually comes up short and puts the stream in a failed state, yet gcount
        // still tells how many bytes arrived, so they are processed before the loop ends.
        const std::string_view piece(chunk, static_cast<size_t>(in.gcount()));
        size_t pos = 0;
        while (pos < piece.size()) {
            size_t end = piece.find('\n', pos);
            const size_t stop = end == std::string_view::npos ? piece.size() : end;
            // One byte beyond the limit is kept, so a line of exactly 4097 bytes fits without
            // setting overlong and is then caught by the size test in Line. With 4000 bytes held
            // and 200 more to come, room is 97 and the line is marked overlong.
            const size_t room = kMaxLineBytes + 1 - std::min(line.size(), kMaxLineBytes + 1);
            const size_t take = std::min(stop - pos, room);
            line.append(piece.substr(pos, take));
            overlong = overlong || take < stop - pos;
            // No line end in this chunk: the text stays in `line`, and overlong keeps its value,
            // until a later chunk completes the line.
            if (end == std::string_view::npos) break;
            reader.Line(line, overlong);
            line.clear();
            overlong = false;
            pos = end + 1;
        }
    }
    // Delivers a last line that has no newline after it.
    if (!line.empty() || overlong) reader.Line(line, overlong);
    RecordedInput& input = reader.input();
    return reader.Finish(input.mEventCount);
}

}  // namespace engine
