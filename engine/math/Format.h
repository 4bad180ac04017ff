#pragma once
// Fixed-point text of a float for the maths types' ToString; never shows a negative zero.
#include <initializer_list>
#include <string>
#include <string_view>

namespace engine::detail {

std::string FormatFixed(float value, int decimals);

// "(1.00, 2.00)": the values, each with FormatFixed, comma-separated in brackets after `prefix`.
std::string FormatComponents(std::string_view prefix, std::initializer_list<float> values, int decimals);
// "(1, 2)": the same for whole numbers.
std::string FormatComponents(std::string_view prefix, std::initializer_list<int> values);

}  // namespace engine::detail
