#pragma once
// The string operations the game code uses, on UTF-8 std::string. Positions and lengths count bytes;
// letter case and blanks are ASCII. Bounds are checked: a bad position throws std::out_of_range, as the
// class library does.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/text/NumberFormat.h"

namespace engine {

enum class SplitOptions { None, RemoveEmptyEntries };

std::vector<std::string> Split(std::string_view s, char separator, SplitOptions options = SplitOptions::None);
// An empty separator gives the whole string as the only part.
std::vector<std::string> Split(std::string_view s, std::string_view separator,
                               SplitOptions options = SplitOptions::None);
// Splits at any of the characters in `separators`.
std::vector<std::string> SplitAny(std::string_view s, std::string_view separators,
                                  SplitOptions options = SplitOptions::None);

std::string Join(std::string_view separator, const std::vector<std::string>& parts);
// Joins anything StringFormat accepts (numbers with their default texts, "True"/"False").
template <class Range>
std::string JoinValues(std::string_view separator, const Range& values) {
    std::string out;
    bool first = true;
    for (const auto& v : values) {
        if (!first) out.append(separator);
        first = false;
        out += FormatArg(v).Text({});
    }
    return out;
}

// Space, tab, line feed, vertical tab, form feed and carriage return.
bool IsWhiteSpace(char c);
std::string Trim(std::string_view s);
std::string TrimStart(std::string_view s);
std::string TrimEnd(std::string_view s);
std::string Trim(std::string_view s, std::string_view chars);
std::string TrimStart(std::string_view s, std::string_view chars);
std::string TrimEnd(std::string_view s, std::string_view chars);

std::string ToUpper(std::string_view s);
std::string ToLower(std::string_view s);
bool EqualsIgnoreCase(std::string_view a, std::string_view b);

inline bool StartsWith(std::string_view s, std::string_view prefix) {
    return s.starts_with(prefix);
}
inline bool EndsWith(std::string_view s, std::string_view suffix) {
    return s.ends_with(suffix);
}
inline bool Contains(std::string_view s, std::string_view part) {
    return s.find(part) != std::string_view::npos;
}
inline bool Contains(std::string_view s, char c) {
    return s.find(c) != std::string_view::npos;
}

// Replaces every occurrence; an empty `from` logs an error and leaves the text as it is.
std::string Replace(std::string_view s, std::string_view from, std::string_view to);
std::string Replace(std::string_view s, char from, char to);

// Pads to `width` UTF-16 code units, the length the class library counts.
std::string PadLeft(std::string_view s, size_t width, char pad = ' ');
std::string PadRight(std::string_view s, size_t width, char pad = ' ');

inline bool IsNullOrEmpty(std::string_view s) {
    return s.empty();
}
inline bool IsNullOrEmpty(const char* s) {
    return s == nullptr || *s == '\0';
}
bool IsNullOrWhiteSpace(std::string_view s);
inline bool IsNullOrWhiteSpace(const char* s) {
    return s == nullptr || IsNullOrWhiteSpace(std::string_view(s));
}

// start <= size and start + length <= size, else std::out_of_range.
std::string Substring(std::string_view s, size_t start);
std::string Substring(std::string_view s, size_t start, size_t length);
std::string Remove(std::string_view s, size_t start);
std::string Remove(std::string_view s, size_t start, size_t count);
std::string Insert(std::string_view s, size_t start, std::string_view value);

// Byte position or -1; a start past the end throws std::out_of_range.
int IndexOf(std::string_view s, char c, size_t start = 0);
int IndexOf(std::string_view s, std::string_view part, size_t start = 0);
int LastIndexOf(std::string_view s, char c);
int LastIndexOf(std::string_view s, std::string_view part);

struct RegexMatch {
    bool success = false;
    size_t index = 0;
    std::string value;
    std::vector<std::string> groups;  // groups[0] is the whole match
};

// ECMAScript regular expressions. A bad pattern throws std::invalid_argument from the constructor; the
// static helpers log it and report no match.
class Regex {
public:
    explicit Regex(std::string_view pattern, bool ignoreCase = false);

    bool IsMatch(std::string_view input) const;
    RegexMatch Match(std::string_view input) const;
    std::vector<RegexMatch> Matches(std::string_view input) const;
    // "$1", "$&" refer to groups and the match.
    std::string Replace(std::string_view input, std::string_view replacement) const;
    std::vector<std::string> Split(std::string_view input) const;
    const std::string& Pattern() const { return mPattern; }

    static bool IsMatch(std::string_view input, std::string_view pattern);
    static std::string Replace(std::string_view input, std::string_view pattern,
                               std::string_view replacement);

private:
    struct Compiled;
    std::string mPattern;
    std::shared_ptr<const Compiled> mCompiled;
};

}  // namespace engine
