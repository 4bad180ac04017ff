#pragma once
// Names for numbered test objects.
#include <string>
#include <string_view>

// Numbered("C", 2) is "C2". Appended rather than written "C" + std::to_string(2), for which GCC 12 at -O3
// reports overlaps that cannot happen.
inline std::string Numbered(std::string_view prefix, long long n) {
    std::string name(prefix);
    name += std::to_string(n);
    return name;
}
