/*
 * Cuts, joins, searches, pads and rewrites UTF-8 text by bytes, and wraps std::regex for pattern
 * work. The splitters pass their pieces through one shared filter, the Trim variants share one
 * scanner over views, and the position-based calls check their range before they cut. Results are
 * fresh strings that own their text, so they may outlive the input. A Regex compiles its pattern
 * once in the constructor; its const methods then search with that compiled form and copy what
 * they find out of the input. The static regex helpers turn a bad pattern into a logged error and
 * a fallback result.
 */
#include "engine/text/StringUtil.h"

#include <stdexcept>

#include <regex>

#include "engine/base/Log.h"
#include "engine/text/Encoding.h"

namespace engine {
namespace {

// Decides for all the splitters whether an empty piece is kept. Splitting "a,,b" at ',' gives "a",
// "", "b" with None and "a", "b" with RemoveEmptyEntries.
void AddPart(std::vector<std::string>& out, std::string_view part, SplitOptions options) {
    if (options == SplitOptions::RemoveEmptyEntries && part.empty()) return;
    out.emplace_back(part);
}

// Bytes outside 'A' to 'Z' pass unchanged, so multi-byte UTF-8 sequences stay intact. 'A' is 65
// and 65 + 32 is 97, 'a'.
char Lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c;
}
char Upper(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c;
}

// Narrows the range [b, e) from the requested ends. With `blanks` set, `chars` is ignored;
// otherwise an empty `chars` trims nothing. Both loops stop when b meets e, so text made up of
// trimmed characters alone gives an empty view.
std::string_view TrimView(std::string_view s, bool start, bool end, std::string_view chars, bool blanks) {
    auto trims = [&](char c) { return blanks ? IsWhiteSpace(c) : chars.find(c) != std::string_view::npos; };
    size_t b = 0, e = s.size();
    if (start)
        while (b < e && trims(s[b])) ++b;
    if (end)
        while (e > b && trims(s[e - 1])) --e;
    return s.substr(b, e - b);
}

void CheckRange(std::string_view s, size_t start, size_t length, const char* what) {
    // The length is compared with the room left rather than adding start + length, which could
    // wrap for huge values. For size 5 and start 3 the room is 2, so length 2 passes and 3 throws.
    // A start equal to the size is valid with length 0.
    if (start > s.size() || length > s.size() - start)
        throw std::out_of_range(std::string(what) + ": position " + std::to_string(start) + " and length " +
                                std::to_string(length) + " are outside a string of " +
                                std::to_string(s.size()));
}

int ToIndex(size_t pos) {
    return pos == std::string_view::npos ? -1 : static_cast<int>(pos);
}

}  // namespace

std::vector<std::string> Split(std::string_view s, char separator, SplitOptions options) {
    // The view covers the by-value parameter, which lives until SplitAny has returned.
    return SplitAny(s, std::string_view(&separator, 1), options);
}

std::vector<std::string> Split(std::string_view s, std::string_view separator, SplitOptions options) {
    std::vector<std::string> out;
    // Handled apart because an empty separator is found at every position without moving `start`,
    // so the loop below would not end.
    if (separator.empty()) {
        AddPart(out, s, options);
        return out;
    }
    size_t start = 0;
    while (true) {
        size_t at = s.find(separator, start);
        if (at == std::string_view::npos) break;
        AddPart(out, s.substr(start, at - start), options);
        // The search resumes behind the whole separator, so matches do not overlap: "aaa" split at
        // "aa" gives "" and "a".
        start = at + separator.size();
    }
    AddPart(out, s.substr(start), options);
    return out;
}

std::vector<std::string> SplitAny(std::string_view s, std::string_view separators, SplitOptions options) {
    std::vector<std::string> out;
    size_t start = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        if (separators.find(s[i]) != std::string_view::npos) {
            AddPart(out, s.substr(start, i - start), options);
            start = i + 1;
        }
    }
    // The rest after the last separator is a part too. "a," therefore ends with an empty part, and
    // empty input gives one empty part unless empty entries are removed.
    AddPart(out, s.substr(start), options);
    return out;
}

std::string Join(std::string_view separator, const std::vector<std::string>& parts) {
    std::string out;
    for (size_t i = 0; i < parts.size(); ++i) {
        if (i) out.append(separator);
        out += parts[i];
    }
    return out;
}

bool IsWhiteSpace(char c) {
    return c == ' ' || (c >= '\t' && c <= '\r');
}
std::string Trim(std::string_view s) {
    return std::string(TrimView(s, true, true, {}, true));
}
std::string TrimStart(std::string_view s) {
    return std::string(TrimView(s, true, false, {}, true));
}
std::string TrimEnd(std::string_view s) {
    return std::string(TrimView(s, false, true, {}, true));
}
std::string Trim(std::string_view s, std::string_view chars) {
    return std::string(TrimView(s, true, true, chars, false));
}
std::string TrimStart(std::string_view s, std::string_view chars) {
    return std::string(TrimView(s, true, false, chars, false));
}
std::string TrimEnd(std::string_view s, std::string_view chars) {
    return std::string(TrimView(s, false, true, chars, false));
}

std::string ToUpper(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = Upper(c);
    return out;
}
std::string ToLower(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = Lower(c);
    return out;
}
// Comparing sizes first is valid because ASCII folding maps one byte to one byte; it also keeps
// b[i] in range.
bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (Lower(a[i]) != Lower(b[i])) return false;
    return true;
}

std::string Replace(std::string_view s, std::string_view from, std::string_view to) {
    if (from.empty()) {
        Debug::LogError("Replace: the text to replace is empty");
        return std::string(s);
    }
    std::string out;
    size_t start = 0;
    while (true) {
        size_t at = s.find(from, start);
        if (at == std::string_view::npos) break;
        out.append(s.substr(start, at - start));
        out.append(to);
        // Continues after the replaced text in the source, so inserted text is not searched again
        // and a `to` that contains `from` cannot loop. Replacing "aa" by "b" in "aaa" gives "ba".
        start = at + from.size();
    }
    out.append(s.substr(start));
    return out;
}

std::string Replace(std::string_view s, char from, char to) {
    std::string out(s);
    for (char& c : out)
        if (c == from) c = to;
    return out;
}

// The width is measured in UTF-16 units while the text is stored in bytes: "é" takes two bytes but
// one unit, so width 3 adds two pads. Text already at or over the width is returned whole, and the
// test also keeps the unsigned subtraction from wrapping.
std::string PadLeft(std::string_view s, size_t width, char pad) {
    size_t len = Utf16Length(s);
    std::string out;
    if (len < width) out.assign(width - len, pad);
    out.append(s);
    return out;
}

std::string PadRight(std::string_view s, size_t width, char pad) {
    size_t len = Utf16Length(s);
    std::string out(s);
    if (len < width) out.append(width - len, pad);
    return out;
}

// Empty text counts as blank, since the loop finds nothing to reject.
bool IsNullOrWhiteSpace(std::string_view s) {
    for (char c : s)
        if (!IsWhiteSpace(c)) return false;
    return true;
}

std::string Substring(std::string_view s, size_t start) {
    CheckRange(s, start, 0, "Substring");
    return std::string(s.substr(start));
}
std::string Substring(std::string_view s, size_t start, size_t length) {
    CheckRange(s, start, length, "Substring");
    return std::string(s.substr(start, length));
}
std::string Remove(std::string_view s, size_t start) {
    CheckRange(s, start, 0, "Remove");
    return std::string(s.substr(0, start));
}
std::string Remove(std::string_view s, size_t start, size_t count) {
    CheckRange(s, start, count, "Remove");
    std::string out(s.substr(0, start));
    // The range check has already shown that start + count stays within the text. Remove("abcdef",
    // 1, 2) joins "a" and "def".
    out.append(s.substr(start + count));
    return out;
}
std::string Insert(std::string_view s, size_t start, std::string_view value) {
    CheckRange(s, start, 0, "Insert");
    std::string out(s.substr(0, start));
    out.append(value);
    out.append(s.substr(start));
    return out;
}

int IndexOf(std::string_view s, char c, size_t start) {
    CheckRange(s, start, 0, "IndexOf");
    return ToIndex(s.find(c, start));
}
// An empty `part` is found at `start` itself, even when that equals the size.
int IndexOf(std::string_view s, std::string_view part, size_t start) {
    CheckRange(s, start, 0, "IndexOf");
    return ToIndex(s.find(part, start));
}
int LastIndexOf(std::string_view s, char c) {
    return ToIndex(s.rfind(c));
}
// An empty `part` gives the size of the text, the last position where it fits.
int LastIndexOf(std::string_view s, std::string_view part) {
    return ToIndex(s.rfind(part));
}

// ---- Regex ----

struct Regex::Compiled {
    std::regex re;
};

namespace {
// Turns std::regex_error into std::invalid_argument with the pattern in its message; the static
// helpers catch that type.
std::regex Compile(std::string_view pattern, bool ignoreCase) {
    auto flags = std::regex::ECMAScript;
    if (ignoreCase) flags |= std::regex::icase;
    try {
        return std::regex(pattern.begin(), pattern.end(), flags);
    } catch (const std::regex_error& e) {
        throw std::invalid_argument("Regex: bad pattern \"" + std::string(pattern) + "\": " + e.what());
    }
}

// Copies the match out of the input. `base` must be the start of the searched text, so that the
// index is a byte offset into it. A group that took no part becomes an empty string, which keeps
// the group numbers aligned: "(a)|(b)" on "b" gives "b", "", "b".
RegexMatch ToMatch(const std::cmatch& m, const char* base) {
    RegexMatch r;
    r.success = true;
    r.index = static_cast<size_t>(m[0].first - base);
    r.value = m.str(0);
    for (size_t i = 0; i < m.size(); ++i) r.groups.push_back(m[i].matched ? m.str(i) : std::string());
    return r;
}
}  // namespace

// Copies of a Regex share the one immutable compiled pattern. A bad pattern throws here, so no
// half-built object exists.
Regex::Regex(std::string_view pattern, bool ignoreCase)
    : mPattern(pattern),
      mCompiled(std::make_shared<const Compiled>(Compiled{Compile(pattern, ignoreCase)})) {}

bool Regex::IsMatch(std::string_view input) const {
    return std::regex_search(input.data(), input.data() + input.size(), mCompiled->re);
}

RegexMatch Regex::Match(std::string_view input) const {
    std::cmatch m;
    if (!std::regex_search(input.data(), input.data() + input.size(), m, mCompiled->re)) return {};
    return ToMatch(m, input.data());
}

std::vector<RegexMatch> Regex::Matches(std::string_view input) const {
    std::vector<RegexMatch> out;
    for (std::cregex_iterator it(input.data(), input.data() + input.size(), mCompiled->re), end; it != end;
         ++it)
        out.push_back(ToMatch(*it, input.data()));
    return out;
}

std::string Regex::Replace(std::string_view input, std::string_view replacement) const {
    std::string out;
    // Text between matches is copied as it stands, so input without a match comes back unchanged.
    std::regex_replace(std::back_inserter(out), input.data(), input.data() + input.size(), mCompiled->re,
                       std::string(replacement));
    return out;
}

std::vector<std::string> Regex::Split(std::string_view input) const {
    std::vector<std::string> out;
    const char* last = input.data();
    for (std::cregex_iterator it(input.data(), input.data() + input.size(), mCompiled->re), end; it != end;
         ++it) {
        const auto& m = *it;
        // An empty match separates nothing and is skipped; without this, a pattern such as "x*"
        // would cut between ordinary characters.
        if (m.length(0) == 0) continue;
        out.emplace_back(last, m[0].first);
        last = m[0].second;
    }
    // The tail is always added, so "a1b2" split at "[0-9]" gives "a", "b", "". Captured groups are
    // not added to the parts.
    out.emplace_back(last, input.data() + input.size());
    return out;
}

// Compiles the pattern on every call; for repeated use, a kept Regex object avoids that cost.
bool Regex::IsMatch(std::string_view input, std::string_view pattern) {
    try {
        return Regex(pattern).IsMatch(input);
    } catch (const std::invalid_argument& e) {
        Debug::LogError(e.what());
        return false;
    }
}

std::string Regex::Replace(std::string_view input, std::string_view pattern, std::string_view replacement) {
    try {
        return Regex(pattern).Replace(input, replacement);
    } catch (const std::invalid_argument& e) {
        Debug::LogError(e.what());
        return std::string(input);
    }
}

}  // namespace engine
