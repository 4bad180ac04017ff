/*
 * Maps key codes to names and names back to codes, using generated names for letters and digits
 * and one table for the other keys. Letters and digits are tried by range before the table is
 * searched, and an integer counts as a valid key exactly when it has a name. The name tables are
 * function-local statics built on first use and not changed afterwards, so returned views stay
 * usable while those statics live.
 */
#include "engine/input/KeyCode.h"

#include <array>
#include <cctype>
#include <string>

namespace engine {

namespace {
struct Named {
    KeyCode key;
    const char* name;
};

const std::array<Named, 22>& Specials() {
    // Order matters: the full names must precede the short forms, because KeyCodeName returns the
    // first match. UpArrow therefore reads back as "UpArrow", not "Up". The array size must equal
    // the number of entries, since a spare element would hold a null name.
    static const std::array<Named, 22> names = {{
        {KeyCode::None, "None"},
        {KeyCode::Backspace, "Backspace"},
        {KeyCode::Tab, "Tab"},
        {KeyCode::Return, "Return"},
        {KeyCode::Escape, "Escape"},
        {KeyCode::Space, "Space"},
        {KeyCode::UpArrow, "UpArrow"},
        {KeyCode::DownArrow, "DownArrow"},
        {KeyCode::LeftArrow, "LeftArrow"},
        {KeyCode::RightArrow, "RightArrow"},
        {KeyCode::LeftShift, "LeftShift"},
        {KeyCode::RightShift, "RightShift"},
        {KeyCode::LeftControl, "LeftControl"},
        {KeyCode::RightControl, "RightControl"},
        {KeyCode::LeftAlt, "LeftAlt"},
        {KeyCode::RightAlt, "RightAlt"},
        // Short forms accepted when reading names.
        {KeyCode::UpArrow, "Up"},
        {KeyCode::DownArrow, "Down"},
        {KeyCode::LeftArrow, "Left"},
        {KeyCode::RightArrow, "Right"},
        {KeyCode::Return, "Enter"},
        {KeyCode::Escape, "Esc"},
    }};
    return names;
}

bool EqualNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    // The cast to unsigned char is needed because tolower is undefined for negative values other
    // than EOF, which plain char can produce for non-ASCII bytes.
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

const std::array<std::string, 26>& Letters() {
    static const std::array<std::string, 26> letters = [] {
        std::array<std::string, 26> out;
        for (int i = 0; i < 26; ++i) out[i] = std::string(1, static_cast<char>('A' + i));
        return out;
    }();
    return letters;
}

const std::array<std::string, 10>& Digits() {
    static const std::array<std::string, 10> digits = [] {
        std::array<std::string, 10> out;
        for (int i = 0; i < 10; ++i) out[i] = "Alpha" + std::to_string(i);
        return out;
    }();
    return digits;
}
}  // namespace

// Zero is valid too, because KeyCode::None has the name "None".
bool IsValidKeyCode(int value) { return !KeyCodeName(static_cast<KeyCode>(value)).empty(); }

std::string_view KeyCodeName(KeyCode key) {
    int v = static_cast<int>(key);
    if (v >= static_cast<int>(KeyCode::A) && v <= static_cast<int>(KeyCode::Z))
        return Letters()[v - static_cast<int>(KeyCode::A)];
    if (v >= static_cast<int>(KeyCode::Alpha0) && v <= static_cast<int>(KeyCode::Alpha9))
        return Digits()[v - static_cast<int>(KeyCode::Alpha0)];
    for (const Named& n : Specials())
        if (n.key == key) return n.name;
    return {};
}

std::optional<KeyCode> KeyCodeFromName(std::string_view name) {
    // A single character is decided here and never reaches the tables: "c" or "C" gives 97 + 2 =
    // 99, and "7" gives 48 + 7 = 55.
    if (name.size() == 1) {
        auto c = static_cast<unsigned char>(name[0]);
        if (std::isalpha(c)) return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (std::toupper(c) - 'A'));
        if (std::isdigit(c)) return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + (c - '0'));
        return std::nullopt;
    }
    for (int i = 0; i < 10; ++i)
        if (EqualNoCase(name, Digits()[i])) return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + i);
    for (const Named& n : Specials())
        if (EqualNoCase(name, n.name)) return n.key;
    return std::nullopt;
}

}  // namespace engine
