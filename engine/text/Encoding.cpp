/*
 * Converts text between UTF-8, UTF-16 and code points, and bytes to and from Base64. UTF-8 input
 * is walked with NextCodePoint and a running position. The validating functions stop at the first
 * bad sequence and the converting ones among them also empty their output, whereas SanitizeUtf8
 * and Utf16Length step one byte on and continue. Code points are written through AppendUtf8, so
 * its replacement of invalid values covers EncodeUtf8 and Utf16ToUtf8 too. Both Base64Decode
 * overloads share one template.
 */
#include "engine/text/Encoding.h"

namespace engine {

bool IsValidUtf8(std::string_view text) {
    size_t pos = 0;
    char32_t cp;
    while (pos < text.size())
        if (!NextCodePoint(text, pos, cp)) return false;
    return true;
}

bool DecodeUtf8(std::string_view text, std::u32string& out) {
    out.clear();
    size_t pos = 0;
    char32_t cp;
    while (pos < text.size()) {
        if (!NextCodePoint(text, pos, cp)) {
            out.clear();
            return false;
        }
        out.push_back(cp);
    }
    return true;
}

void AppendUtf8(std::string& out, char32_t cp) {
    // Must come before the length is chosen, as the replacement itself takes three bytes.
    if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) cp = kReplacementCharacter;
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        // The lead byte carries the length and the top bits, and each following byte six more:
        // U+20AC gives E2 82 AC.
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

std::string EncodeUtf8(std::u32string_view cps) {
    std::string out;
    // A lower bound, exact for ASCII; other code points make the string grow.
    out.reserve(cps.size());
    for (char32_t cp : cps) AppendUtf8(out, cp);
    return out;
}

std::string SanitizeUtf8(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    size_t pos = 0;
    char32_t cp;
    while (pos < text.size()) {
        size_t start = pos;
        if (NextCodePoint(text, pos, cp)) {
            // Valid sequences are copied as they stand, without being encoded again.
            out.append(text.substr(start, pos - start));
        } else {
            AppendUtf8(out, kReplacementCharacter);
            // Stepping a single byte lets reading resume at a valid character right after the bad
            // byte.
            ++pos;
        }
    }
    return out;
}

bool Utf8ToUtf16(std::string_view text, std::u16string& out) {
    out.clear();
    size_t pos = 0;
    char32_t cp;
    while (pos < text.size()) {
        if (!NextCodePoint(text, pos, cp)) {
            out.clear();
            return false;
        }
        if (cp < 0x10000) {
            out.push_back(static_cast<char16_t>(cp));
        } else {
            // Splits the 20 bits left after the offset into two halves of ten: U+1F600 leaves
            // F600, giving D83D and DE00.
            cp -= 0x10000;
            out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
            out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
        }
    }
    return true;
}

std::string Utf16ToUtf8(std::u16string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        char32_t c = text[i];
        // The bounds test comes before text[i + 1] is read, so a high surrogate at the very end
        // counts as lone.
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
            text[i + 1] <= 0xDFFF) {
            // Reverses the split: D83D DE00 gives F400 + 200 + 10000 = 1F600 in hex. The extra
            // increment skips the low half.
            c = 0x10000 + ((c - 0xD800) << 10) + (text[i + 1] - 0xDC00);
            ++i;
        }
        AppendUtf8(out, c);  // a lone surrogate becomes U+FFFD here
    }
    return out;
}

size_t Utf16Length(std::string_view text) {
    size_t n = 0, pos = 0;
    char32_t cp;
    while (pos < text.size()) {
        if (!NextCodePoint(text, pos, cp)) {
            ++pos;
            // A failed read counts as one unit, which matches the single U+FFFD that SanitizeUtf8
            // writes for it.
            ++n;
            continue;
        }
        n += cp >= 0x10000 ? 2 : 1;
    }
    return n;
}

namespace {
constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Inverse of kAlphabet. The -1 also covers '=', which DecodeInto handles before calling this.
int Sextet(char c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -1;
}

// Shared by the vector and string outputs; value_type supplies the element cast. Every failure
// after the first clear leaves the output empty.
template <class Out>
bool DecodeInto(std::string_view text, Out& out) {
    out.clear();
    // Blanks go first, so the length test and the groups of four count only real characters, even
    // if a line break falls inside a group.
    std::string clean;
    clean.reserve(text.size());
    for (char c : text)
        if (c != ' ' && c != '\t' && c != '\r' && c != '\n') clean.push_back(c);
    // Text that is empty or all blanks passes and decodes to no bytes.
    if (clean.size() % 4 != 0) return false;
    out.reserve(clean.size() / 4 * 3);
    for (size_t i = 0; i < clean.size(); i += 4) {
        bool last = i + 4 == clean.size();
        int pad = 0;
        int v[4];
        for (int k = 0; k < 4; ++k) {
            char c = clean[i + k];
            if (c == '=') {
                // Padding only at the end of the last group, in its last one or two places.
                if (!last || k < 2) {
                    out.clear();
                    return false;
                }
                ++pad;
                v[k] = 0;
                continue;
            }
            // Once padding has begun nothing but '=' may follow, so "AB=C" fails.
            if (pad > 0 || (v[k] = Sextet(c)) < 0) {
                out.clear();
                return false;
            }
        }
        // Packs four 6-bit values into 24 bits and emits three bytes, less one for each '='.
        // "TWE=" has 19, 22, 4 and a zero for the padding, giving 4D 61, which is "Ma".
        uint32_t n = (static_cast<uint32_t>(v[0]) << 18) | (static_cast<uint32_t>(v[1]) << 12) |
                     (static_cast<uint32_t>(v[2]) << 6) | static_cast<uint32_t>(v[3]);
        out.push_back(static_cast<typename Out::value_type>((n >> 16) & 0xFF));
        if (pad < 2) out.push_back(static_cast<typename Out::value_type>((n >> 8) & 0xFF));
        if (pad < 1) out.push_back(static_cast<typename Out::value_type>(n & 0xFF));
    }
    return true;
}
}  // namespace

std::string Base64Encode(std::span<const uint8_t> bytes) {
    std::string out;
    // Four characters for each group of three bytes, counting a partial one as whole.
    out.reserve((bytes.size() + 2) / 3 * 4);
    size_t i = 0;
    for (; i + 3 <= bytes.size(); i += 3) {
        uint32_t n = (uint32_t{bytes[i]} << 16) | (uint32_t{bytes[i + 1]} << 8) | bytes[i + 2];
        out.push_back(kAlphabet[(n >> 18) & 63]);
        out.push_back(kAlphabet[(n >> 12) & 63]);
        out.push_back(kAlphabet[(n >> 6) & 63]);
        out.push_back(kAlphabet[n & 63]);
    }
    size_t rest = bytes.size() - i;
    if (rest > 0) {
        uint32_t n = uint32_t{bytes[i]} << 16;
        // One left-over byte gives two characters and "==", two give three and "=". The missing
        // bytes count as zero bits.
        if (rest == 2) n |= uint32_t{bytes[i + 1]} << 8;
        out.push_back(kAlphabet[(n >> 18) & 63]);
        out.push_back(kAlphabet[(n >> 12) & 63]);
        out.push_back(rest == 2 ? kAlphabet[(n >> 6) & 63] : '=');
        out.push_back('=');
    }
    return out;
}

std::string Base64Encode(std::string_view bytes) {
    // Viewing the bytes as unsigned keeps values from 0x80 up from being sign-extended when they
    // are shifted together.
    return Base64Encode(
        std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()));
}

bool Base64Decode(std::string_view text, std::vector<uint8_t>& out) {
    return DecodeInto(text, out);
}
bool Base64Decode(std::string_view text, std::string& out) {
    return DecodeInto(text, out);
}

}  // namespace engine
