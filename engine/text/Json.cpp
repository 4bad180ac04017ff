#include "engine/text/Json.h"

#include <charconv>

#include "engine/base/Log.h"
#include "engine/text/Encoding.h"

namespace engine {

bool TryParseJson(std::string_view text, JsonValue& out, std::string_view what) {
    try {
        out = JsonValue::parse(text.begin(), text.end());
        return true;
    } catch (const nlohmann::json::exception& e) {
        json_detail::ParseError(what, e.what());
        return false;
    }
}

std::string DumpJson(const JsonValue& value) {
    return value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

namespace json_detail {

void WriteString(std::string& out, std::string_view s) {
    static constexpr char hex[] = "0123456789abcdef";
    out.push_back('"');
    size_t pos = 0;
    while (pos < s.size()) {
        unsigned char c = static_cast<unsigned char>(s[pos]);
        if (c >= 0x80) {
            size_t start = pos;
            char32_t cp;
            if (NextCodePoint(s, pos, cp)) {
                out.append(s.substr(start, pos - start));
            } else {
                AppendUtf8(out, kReplacementCharacter);
                ++pos;
            }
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
}

namespace {
template <class T>
void WriteFloating(std::string& out, T v) {
    if (std::isnan(v)) {
        out += "\"NaN\"";
    } else if (std::isinf(v)) {
        out += v > 0 ? "\"Infinity\"" : "\"-Infinity\"";
    } else {
        char buf[40];
        auto r = std::to_chars(buf, buf + sizeof buf, v);
        out.append(buf, r.ptr);
    }
}
}  // namespace

void WriteNumber(std::string& out, double v) {
    WriteFloating(out, v);
}
void WriteNumber(std::string& out, float v) {
    WriteFloating(out, v);
}
void WriteInteger(std::string& out, int64_t v) {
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

}  // namespace json_detail
}  // namespace engine
