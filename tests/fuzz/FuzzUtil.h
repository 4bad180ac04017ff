#pragma once
// Shared by the fuzz targets: a quiet log and a check whose failure the fuzzer reports as a crash.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "engine/base/Log.h"

namespace fuzz {

// Log lines cost time and say nothing here; the checks below are what the fuzzer reports.
inline void QuietLog() {
    engine::Debug::SetSink([](engine::LogType, const std::string&) {});
}

#define FUZZ_REQUIRE(cond)                                                              \
    do {                                                                                \
        if (!(cond)) {                                                                  \
            std::fprintf(stderr, "%s:%d: check failed: %s\n", __FILE__, __LINE__, #cond); \
            std::abort();                                                               \
        }                                                                               \
    } while (0)

inline std::string_view Text(const uint8_t* data, size_t size) {
    return std::string_view(reinterpret_cast<const char*>(data), size);
}

// Whether a message holds no byte a terminal must not be handed (what engine::Printable escapes).
inline bool IsPrintable(std::string_view text) {
    for (char c : text) {
        const auto b = static_cast<unsigned char>(c);
        if (b < 0x20 || b == 0x7F) return false;
    }
    return true;
}

}  // namespace fuzz
