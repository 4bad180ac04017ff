#pragma once
// Keyboard keys. Printable keys use their ASCII code (letters lower case); the rest lie above 255.
#include <optional>
#include <string_view>

namespace engine {

enum class KeyCode : int {
    None = 0,
    Backspace = 8,
    Tab = 9,
    Return = 13,
    Escape = 27,
    Space = 32,
    Alpha0 = 48, Alpha1, Alpha2, Alpha3, Alpha4, Alpha5, Alpha6, Alpha7, Alpha8, Alpha9,
    A = 97, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    UpArrow = 256,
    DownArrow,
    LeftArrow,
    RightArrow,
    LeftShift,
    RightShift,
    LeftControl,
    RightControl,
    LeftAlt,
    RightAlt,
};

// One past the highest key value (the size of key tables).
inline constexpr int kKeyCodeLimit = static_cast<int>(KeyCode::RightAlt) + 1;

// Whether a value names a key of the enum.
bool IsValidKeyCode(int value);
// "A", "Alpha0", "UpArrow", "Space" ...; empty for values that name no key.
std::string_view KeyCodeName(KeyCode key);
// The key of a name, ignoring case; digits "0".."9" also name Alpha0..Alpha9.
std::optional<KeyCode> KeyCodeFromName(std::string_view name);

}  // namespace engine
