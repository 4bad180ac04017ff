#pragma once
// Fixed-point text of a float for the maths types' ToString; never shows a negative zero.
#include <string>

namespace engine::detail {

std::string FormatFixed(float value, int decimals);

}  // namespace engine::detail
