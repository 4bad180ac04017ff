// Date patterns and date texts from outside: parsing and formatting with any pattern never overflow,
// and a formatted text stays in proportion to its pattern.
#include <string>

#include "FuzzUtil.h"
#include "engine/text/DateTime.h"

using engine::DateTime;
using engine::TimeSpan;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::QuietLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The first byte gives the pattern's length; the pattern follows, then the text.
    if (size == 0) return 0;
    const size_t n = std::min<size_t>(data[0], size - 1);
    const std::string_view pattern = fuzz::Text(data + 1, n);
    const std::string_view text = fuzz::Text(data + 1 + n, size - 1 - n);

    DateTime d;
    if (DateTime::TryParseExact(text, pattern, d)) FUZZ_REQUIRE(d.Year() >= 1 && d.Year() <= 9999);
    if (DateTime::TryParse(text, d)) FUZZ_REQUIRE(d.Year() >= 1 && d.Year() <= 9999);
    TimeSpan span;
    if (TimeSpan::TryParse(text, span)) {
        TimeSpan back;
        FUZZ_REQUIRE(TimeSpan::TryParse(span.ToString(), back) && back == span);
    }

    // A few letters of text for each letter of the pattern (month and day names, offsets, literals).
    const size_t bound = 16 * pattern.size() + 64;
    const DateTime fixed(2024, 2, 29, 13, 5, 7);
    FUZZ_REQUIRE(fixed.ToString(pattern).size() <= bound);
    FUZZ_REQUIRE(DateTime::MaxValue.ToString(pattern).size() <= bound);
    FUZZ_REQUIRE(TimeSpan(1, 2, 3, 4, 5).ToString(pattern).size() <= bound);
    return 0;
}
