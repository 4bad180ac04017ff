#pragma once
// Text to number in the fixed invariant culture. Blanks around the number and a leading sign are
// accepted; group separators (",") only when the caller asks. A failure is a false result (Try*) or an
// engine::FormatException (Parse*), never a wrapped or undefined value.
#include <cstdint>
#include <string_view>

#include "engine/text/NumberFormat.h"

namespace engine {

enum class NumberStyle {
    Plain,          // [blanks][sign]digits[.digits][e[sign]digits][blanks]
    AllowThousands  // as Plain, with "," between integer digits
};

bool TryParseInt(std::string_view text, int& out, NumberStyle style = NumberStyle::Plain);
bool TryParseInt64(std::string_view text, int64_t& out, NumberStyle style = NumberStyle::Plain);
bool TryParseUInt64(std::string_view text, uint64_t& out, NumberStyle style = NumberStyle::Plain);
// Floats also accept "NaN", "Infinity" and "-Infinity" (any case). A value too large for the type
// fails; one too small becomes zero.
bool TryParseFloat(std::string_view text, float& out, NumberStyle style = NumberStyle::Plain);
bool TryParseDouble(std::string_view text, double& out, NumberStyle style = NumberStyle::Plain);
// "True" / "False" in any case, blanks around allowed.
bool TryParseBool(std::string_view text, bool& out);

int ParseInt(std::string_view text, NumberStyle style = NumberStyle::Plain);
int64_t ParseInt64(std::string_view text, NumberStyle style = NumberStyle::Plain);
float ParseFloat(std::string_view text, NumberStyle style = NumberStyle::Plain);
double ParseDouble(std::string_view text, NumberStyle style = NumberStyle::Plain);
bool ParseBool(std::string_view text);

// The blanks the parsers skip: space, tab, line feed, vertical tab, form feed, carriage return.
inline bool IsBlank(char c) {
    return c == ' ' || (c >= '\t' && c <= '\r');
}
std::string_view TrimBlanks(std::string_view text);

}  // namespace engine
