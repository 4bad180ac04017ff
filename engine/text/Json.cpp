/*
 * Reads and writes JSON through nlohmann::json under a nesting limit, and supplies writers that
 * append JSON tokens directly to a string. ParseJson tests the depth of the raw text before
 * parsing and returns failures as a message; TryParseJson logs that message instead. DumpJson
 * applies the same limit to a value and signals failure with an empty string. The json_detail
 * writers work without a JsonValue, and WriteString is the one among them that can fail.
 */
#include "engine/text/Json.h"

#include <charconv>
#include <utility>
#include <vector>

#include "engine/base/Log.h"
#include "engine/text/Encoding.h"

namespace engine {

namespace {

// Whether the arrays and objects of a JSON text (outside its strings) nest at most `limit` deep.
bool TextNestingWithin(std::string_view text, int limit) {
    // Counts brackets without matching their kinds. A stray closing one merely lowers the count,
    // and the parser rejects such text later.
    int depth = 0;
    bool inString = false;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            // Skips the escaped character, so \" does not end the string and brackets after it are
            // still ignored.
            if (c == '\\')
                ++i;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            // With a limit of 2, "[[1]]" passes and "[[[" fails at the third bracket.
            if (++depth > limit) return false;
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return true;
}

// The same for a value, without recursion (it may have been built far deeper in code).
bool ValueNestingWithin(const JsonValue& value, int limit) {
    // An explicit stack takes the place of recursion, so depth costs heap rather than call stack.
    // The root counts as level 1, the same as the first bracket in the text check. The pointers
    // refer into value, which must stay unchanged meanwhile.
    std::vector<std::pair<const JsonValue*, int>> pending{{&value, 1}};
    while (!pending.empty()) {
        // Copied out, because pop_back destroys the element.
        const auto [v, depth] = pending.back();
        pending.pop_back();
        if (!v->is_structured()) continue;
        if (depth > limit) return false;
        for (const JsonValue& child : *v)
            if (child.is_structured()) pending.emplace_back(&child, depth + 1);
    }
    return true;
}

std::string TooDeep() {
    return "nested deeper than " + std::to_string(kMaxJsonDepth) + " levels";
}

}  // namespace

bool ParseJson(std::string_view text, JsonValue& out, std::string& error) {
    // Runs before the parser, so no value deeper than the limit gets built.
    if (!TextNestingWithin(text, kMaxJsonDepth)) {
        error = "the text is " + TooDeep();
        return false;
    }
    try {
        // A parse that throws does not reach the assignment, so out keeps its old content on
        // either kind of failure. On success error is left as it was.
        out = JsonValue::parse(text.begin(), text.end());
        return true;
    } catch (const nlohmann::json::exception& e) {
        error = e.what();
        return false;
    }
}

bool TryParseJson(std::string_view text, JsonValue& out, std::string_view what) {
    std::string error;
    if (ParseJson(text, out, error)) return true;
    json_detail::ParseError(what, error);
    return false;
}

std::string DumpJson(const JsonValue& value) {
    // The library's dump recurses once per level, so the depth has to be checked before it is
    // called.
    if (!ValueNestingWithin(value, kMaxJsonDepth)) {
        Debug::LogError("JSON: a value " + TooDeep() + " is not written");
        return {};
    }
    try {
        // An indent of -1 gives compact output on one line. The strict handler throws type_error
        // on invalid UTF-8 instead of altering the text. Valid JSON is never empty, so the empty
        // string returned on failure is unambiguous.
        return value.dump(-1, ' ', false, nlohmann::json::error_handler_t::strict);
    } catch (const nlohmann::json::type_error&) {
        Debug::LogError("JSON: a text in the value is not valid UTF-8; it is not written");
        return {};
    }
}

namespace json_detail {

bool WriteString(std::string& out, std::string_view s) {
    static constexpr char hex[] = "0123456789abcdef";
    // Written before the text has been checked: when the function returns false, out already holds
    // the quote and everything up to the bad sequence, not a complete JSON string.
    out.push_back('"');
    size_t pos = 0;
    while (pos < s.size()) {
        unsigned char c = static_cast<unsigned char>(s[pos]);
        if (c >= 0x80) {
            size_t start = pos;
            char32_t cp;
            // Multi-byte characters are checked and then copied unescaped, as JSON allows.
            // NextCodePoint moves pos itself here; the increment further down is for ASCII only.
            if (!NextCodePoint(s, pos, cp)) {
                Debug::LogError("JSON: a text is not valid UTF-8 (byte " + std::to_string(start) + "); it is not written");
                return false;
            }
            out.append(s.substr(start, pos - start));
            continue;
        }
        ++pos;
        switch (c) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            case '\b':
                out += "\\b";
                break;
            case '\f':
                out += "\\f";
                break;
            default:
                if (c < 0x20) {
                    out += "\\u00";
                    out.push_back(hex[c >> 4]);
                    out.push_back(hex[c & 15]);
                } else {
                    out.push_back(static_cast<char>(c));
                }
        }
    }
    out.push_back('"');
    return true;
}

namespace {
template <class T>
void WriteFloating(std::string& out, T v) {
    // JSON has no number tokens for NaN and the infinities, so they are written as quoted strings.
    if (std::isnan(v)) {
        out += "\"NaN\"";
    } else if (std::isinf(v)) {
        out += v > 0 ? "\"Infinity\"" : "\"-Infinity\"";
    } else {
        char buf[40];
        // Without a precision to_chars gives the shortest text that reads back as the same value
        // of type T; 40 bytes are ample for that.
        auto r = std::to_chars(buf, buf + sizeof buf, v);
        out.append(buf, r.ptr);
        // "-0" would read back as the integer 0; the point keeps the sign.
        if (v == 0 && std::signbit(v)) out += ".0";
    }
}
}  // namespace

void WriteNumber(std::string& out, double v) {
    WriteFloating(out, v);
}
// Kept apart from the double overload so that the shortest form is that of a float: 0.1f is
// written as 0.1, while widened to double it would become 0.10000000149011612.
void WriteNumber(std::string& out, float v) {
    WriteFloating(out, v);
}
void WriteInteger(std::string& out, int64_t v) {
    // The longest int64_t, -9223372036854775808, takes 20 characters.
    char buf[24];
    auto r = std::to_chars(buf, buf + sizeof buf, v);
    out.append(buf, r.ptr);
}
void WriteUnsigned(std::string& out, uint64_t v) {
    char buf[24];
    auto r = std::to_chars(buf, buf + sizeof buf, v);
    out.append(buf, r.ptr);
}

void MemberTypeWarning(std::string_view type, std::string_view member, std::string_view expected) {
    Debug::LogWarning("JSON: member \"" + std::string(member) + "\" of " + std::string(type) + " is not " +
                      std::string(expected) + "; kept the current value");
}

void ParseError(std::string_view type, std::string_view message) {
    Debug::LogError("JSON parse error for " + std::string(type) + ": " + std::string(message));
}

void WriteError(std::string_view type) {
    Debug::LogError("JSON: " + std::string(type) + " was not written");
}

}  // namespace json_detail

// False covers a value that is no object, a missing member and a member that is not a string; out
// is unchanged in all three cases, so a caller can preset a default.
bool TextMember(const JsonValue& e, const char* name, std::string& out) {
    if (!e.is_object()) return false;
    auto it = e.find(name);
    if (it == e.end() || !it->is_string()) return false;
    out = it->get<std::string>();
    return true;
}

}  // namespace engine
