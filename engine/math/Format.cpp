#include "engine/math/Format.h"

#include <cstdio>

namespace engine::detail {

std::string FormatFixed(float value, int decimals) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*f", decimals, static_cast<double>(value));
    std::string s(buf);
    // "-0.00" for small negatives reads as noise; show it as zero.
    if (s.size() > 1 && s[0] == '-' && s.find_first_not_of("0.", 1) == std::string::npos) s.erase(0, 1);
    return s;
}

namespace {

// Built by appending: GCC 12 at -O3 reports overlaps that cannot happen in a chain of + on temporaries.
template <class T, class Text>
std::string Components(std::string_view prefix, std::initializer_list<T> values, Text text) {
    std::string out(prefix);
    out += '(';
    bool first = true;
    for (const T& v : values) {
        if (!first) out += ", ";
        first = false;
        out += text(v);
    }
    out += ')';
    return out;
}

}  // namespace

std::string FormatComponents(std::string_view prefix, std::initializer_list<float> values, int decimals) {
    return Components(prefix, values, [decimals](float v) { return FormatFixed(v, decimals); });
}

std::string FormatComponents(std::string_view prefix, std::initializer_list<int> values) {
    return Components(prefix, values, [](int v) { return std::to_string(v); });
}

}  // namespace engine::detail
