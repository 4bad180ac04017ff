#pragma once
// UTF-8 and UTF-16 conversion and Base64. Invalid UTF-8 is rejected by the checking functions and replaced
// by U+FFFD by the repairing ones; nothing reads past the input.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/Utf8.h"  // NextCodePoint

namespace engine {

constexpr char32_t kReplacementCharacter = 0xFFFD;

// Well-formed UTF-8: no overlong forms, no surrogates, nothing above U+10FFFF, no cut sequences.
bool IsValidUtf8(std::string_view text);
bool DecodeUtf8(std::string_view text, std::u32string& out);
// Surrogates and values above U+10FFFF are written as U+FFFD.
void AppendUtf8(std::string& out, char32_t codePoint);
std::string EncodeUtf8(std::u32string_view codePoints);
// Replaces each bad byte sequence with U+FFFD.
std::string SanitizeUtf8(std::string_view text);

bool Utf8ToUtf16(std::string_view text, std::u16string& out);
// Lone surrogates become U+FFFD.
std::string Utf16ToUtf8(std::u16string_view text);
// Number of UTF-16 code units of valid UTF-8 text (the length the class library reports for a string).
size_t Utf16Length(std::string_view text);

std::string Base64Encode(std::span<const uint8_t> bytes);
std::string Base64Encode(std::string_view bytes);
// Standard alphabet with "=" padding; blanks (space, tab, CR, LF) are skipped. Any other character,
// a length that is not a multiple of four or misplaced padding gives false and leaves `out` empty.
bool Base64Decode(std::string_view text, std::vector<uint8_t>& out);
bool Base64Decode(std::string_view text, std::string& out);

}  // namespace engine
