#pragma once
// UTF-8 decoding, and texts from outside in the form a log line or a message may show them.
#include <cstddef>
#include <string>
#include <string_view>

namespace engine {

// Decodes one code point at `pos` and moves past it; false (pos unchanged) on a bad sequence: overlong
// forms, surrogates, values above U+10FFFF and cut sequences are bad.
bool NextCodePoint(std::string_view text, size_t& pos, char32_t& out);

// `text` with everything a terminal must not be handed written as \xNN: control characters (line
// breaks and tabs too, unless `keepLineBreaks`), DEL, the C1 controls and bytes that are not UTF-8.
// A text longer than `maxBytes` is cut there (at a character's start) and "..." follows.
std::string Printable(std::string_view text, bool keepLineBreaks = false, size_t maxBytes = 100);
// As Printable, for a whole log line: line breaks and tabs kept, nothing cut.
std::string PrintableLine(std::string_view text);

}  // namespace engine
