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

}  // namespace engine::detail
