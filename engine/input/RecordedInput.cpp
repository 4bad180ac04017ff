#include "engine/input/RecordedInput.h"

#include <charconv>
#include <cmath>
#include <fstream>
#include <sstream>

#include "engine/base/Log.h"

namespace engine {

namespace {

std::vector<std::string_view> Fields(std::string_view line) {
    std::vector<std::string_view> out;
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) ++i;
        if (i >= line.size()) break;
        size_t start = i;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') ++i;
        out.push_back(line.substr(start, i - start));
    }
    return out;
}

template <class T>
bool ParseNumber(std::string_view text, T& value) {
    if (text.empty()) return false;
    const char* first = text.data();
    const char* last = text.data() + text.size();
    if (*first == '+') ++first;  // from_chars takes no plus sign
    auto [ptr, ec] = std::from_chars(first, last, value);
    return ec == std::errc() && ptr == last;
}

struct LineError {
    std::string message;
};

// The schedule of a line: a frame number or a time with a trailing 's'.
struct When {
    bool byTime = false;
    int frame = 0;
    double time = 0.0;
};

When ParseWhen(std::string_view text) {
    When w;
    if (!text.empty() && (text.back() == 's' || text.back() == 'S')) {
        double t;
        if (!ParseNumber(text.substr(0, text.size() - 1), t) || !std::isfinite(t) || t < 0.0)
            throw LineError{"bad time \"" + std::string(text) + "\" (expected seconds of 0 or more, as in 1.5s)"};
        w.byTime = true;
        w.time = t;
        return w;
    }
    long long f;
    if (!ParseNumber(text, f))
        throw LineError{"bad frame or time \"" + std::string(text) + "\" (expected a frame number or seconds as in 1.5s)"};
    if (f < 0 || f > 2147483647LL) throw LineError{"frame number " + std::string(text) + " is out of range"};
    w.frame = static_cast<int>(f);
    return w;
}

float Coordinate(std::string_view text) {
    float v;
    if (!ParseNumber(text, v) || !std::isfinite(v)) throw LineError{"bad coordinate \"" + std::string(text) + "\""};
    return v;
}

int FingerId(std::string_view text) {
    long long id;
    if (!ParseNumber(text, id) || id < 0 || id > 2147483647LL)
        throw LineError{"bad finger id \"" + std::string(text) + "\" (expected a whole number of 0 or more)"};
    return static_cast<int>(id);
}

int Button(std::string_view text) {
    int b;
    if (!ParseNumber(text, b) || b < 0 || b > 2)
        throw LineError{"bad mouse button \"" + std::string(text) + "\" (expected 0, 1 or 2)"};
    return b;
}

void ExpectArgs(const std::vector<std::string_view>& f, size_t minArgs, size_t maxArgs) {
    size_t args = f.size() - 2;
    if (args >= minArgs && args <= maxArgs) return;
    std::string expected = minArgs == maxArgs ? std::to_string(minArgs)
                                              : std::to_string(minArgs) + " or " + std::to_string(maxArgs);
    throw LineError{"\"" + std::string(f[1]) + "\" takes " + expected + " arguments, got " + std::to_string(args)};
}

InputEvent ParseEvent(const std::vector<std::string_view>& f) {
    std::string_view kind = f[1];
    if (kind == "down" || kind == "up") {
        ExpectArgs(f, 2, 3);
        Vector2 p(Coordinate(f[2]), Coordinate(f[3]));
        int button = f.size() > 4 ? Button(f[4]) : 0;
        return kind == "down" ? InputEvent::PointerDown(p, button) : InputEvent::PointerUp(p, button);
    }
    if (kind == "move") {
        ExpectArgs(f, 2, 2);
        return InputEvent::PointerMove(Vector2(Coordinate(f[2]), Coordinate(f[3])));
    }
    if (kind == "touch-begin" || kind == "touch-move" || kind == "touch-end" || kind == "touch-cancel") {
        ExpectArgs(f, 3, 3);
        int id = FingerId(f[2]);
        Vector2 p(Coordinate(f[3]), Coordinate(f[4]));
        if (kind == "touch-begin") return InputEvent::TouchBegin(id, p);
        if (kind == "touch-move") return InputEvent::TouchMove(id, p);
        if (kind == "touch-end") return InputEvent::TouchEnd(id, p);
        return InputEvent::TouchCancel(id, p);
    }
    if (kind == "key-down" || kind == "key-up") {
        ExpectArgs(f, 1, 1);
        auto key = KeyCodeFromName(f[2]);
        if (!key || *key == KeyCode::None) throw LineError{"unknown key \"" + std::string(f[2]) + "\""};
        return kind == "key-down" ? InputEvent::KeyDown(*key) : InputEvent::KeyUp(*key);
    }
    throw LineError{"unknown event \"" + std::string(kind) + "\""};
}

}  // namespace

RecordedInput::ParseResult RecordedInput::Parse(std::string_view text, std::string_view sourceName) {
    ParseResult result;
    result.input = std::make_shared<RecordedInput>();
    int lineNumber = 0;
    size_t pos = 0;
    while (pos <= text.size()) {
        size_t end = text.find('\n', pos);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(pos, end - pos);
        pos = end + 1;
        ++lineNumber;
        if (size_t hash = line.find('#'); hash != std::string_view::npos) line = line.substr(0, hash);
        std::vector<std::string_view> f = Fields(line);
        if (f.empty()) {
            if (end == text.size()) break;
            continue;
        }
        try {
            if (f.size() < 2) throw LineError{"expected <frame or time> <event> [arguments]"};
            When when = ParseWhen(f[0]);
            InputEvent e = ParseEvent(f);
            if (when.byTime) result.input->AddAtTime(when.time, e);
            else result.input->Add(when.frame, e);
            ++result.input->mEventCount;
        } catch (const LineError& err) {
            result.errors.push_back({lineNumber, err.message});
            Debug::LogError(std::string(sourceName) + ":" + std::to_string(lineNumber) + ": " + err.message);
        }
        if (end == text.size()) break;
    }
    return result;
}

RecordedInput::ParseResult RecordedInput::Load(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        Debug::LogError("Input script \"" + path + "\" cannot be read");
        ParseResult result;
        result.errors.push_back({0, "cannot read the file"});
        return result;
    }
    std::ostringstream text;
    text << in.rdbuf();
    return Parse(text.str(), path);
}

}  // namespace engine
