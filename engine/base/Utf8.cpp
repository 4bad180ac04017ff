/*
 * Decodes UTF-8 strictly and uses that decoder to make text printable. The escaping loop asks the
 * decoder for a character, then copies its original bytes or writes them as hex. A refused byte is
 * escaped alone and decoding resumes at the next byte, so one bad byte doesn't hide the good text
 * after it.
 */
#include "engine/base/Utf8.h"

#include <algorithm>
#include <limits>

namespace engine {

bool NextCodePoint(std::string_view s, size_t& pos, char32_t& out) {
    if (pos >= s.size()) return false;
    auto byte = [&](size_t i) { return static_cast<unsigned char>(s[i]); };
    unsigned char b0 = byte(pos);
    if (b0 < 0x80) {
        out = b0;
        ++pos;
        return true;
    }
    size_t len;
    char32_t cp, min;
    // 0x80 to 0xBF are continuation bytes, and 0xC0 and 0xC1 could only begin overlong forms, so
    // none of them can lead.
    if (b0 >= 0xC2 && b0 <= 0xDF) {
        len = 2;
        cp = b0 & 0x1F;
        min = 0x80;
    } else if (b0 >= 0xE0 && b0 <= 0xEF) {
        len = 3;
        cp = b0 & 0x0F;
        min = 0x800;
    } else if (b0 >= 0xF0 && b0 <= 0xF4) {
        len = 4;
        cp = b0 & 0x07;
        min = 0x10000;
    } else {
        return false;
    }
    if (s.size() - pos < len) return false;
    for (size_t i = 1; i < len; ++i) {
        unsigned char b = byte(pos + i);
        if ((b & 0xC0) != 0x80) return false;
        cp = (cp << 6) | (b & 0x3F);
    }
    // The lead byte alone doesn't rule these out: E0 80 80 decodes to 0, below its minimum of
    // 0x800, and F4 90 80 80 gives 0x110000.
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
    out = cp;
    pos += len;
    return true;
}

namespace {
void AppendEscaped(std::string& out, std::string_view bytes) {
    static constexpr char hex[] = "0123456789ABCDEF";
    for (char ch : bytes) {
        const auto b = static_cast<unsigned char>(ch);
        out += "\\x";
        out.push_back(hex[b >> 4]);
        out.push_back(hex[b & 15]);
    }
}
}  // namespace

std::string Printable(std::string_view text, bool keepLineBreaks, size_t maxBytes) {
    std::string out;
    out.reserve(std::min(text.size(), maxBytes) + 8);
    size_t pos = 0;
    while (pos < text.size()) {
        // Counts input bytes, tested between characters, so the output can be longer than
        // `maxBytes`: an escaped byte takes four.
        if (pos >= maxBytes) {
            out += "...";
            break;
        }
        const size_t start = pos;
        char32_t cp = 0;
        if (!NextCodePoint(text, pos, cp)) {
            AppendEscaped(out, text.substr(start, 1));
            pos = start + 1;
            continue;
        }
        const bool lineBreak = cp == '\n' || cp == '\t';
        const bool control = cp < 0x20 || cp == 0x7F || (cp >= 0x80 && cp <= 0x9F);
        if (control && !(lineBreak && keepLineBreaks))
            AppendEscaped(out, text.substr(start, pos - start));
        else
            out.append(text.substr(start, pos - start));
    }
    return out;
}

std::string PrintableLine(std::string_view text) {
    return Printable(text, true, std::numeric_limits<size_t>::max());
}

}  // namespace engine
