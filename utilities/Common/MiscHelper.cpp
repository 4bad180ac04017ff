/*
 * Text, memory and screen helpers that share no changing state. The text functions work on bytes:
 * reversal keeps each UTF-8 sequence whole, while the case functions pass one byte at a time to
 * the C character functions. The memory report is built in one place from the process's own page
 * counts, and the logging calls reuse that text.
 */
#include "utilities/Common/MiscHelper.h"

#include <cctype>
#include <fstream>
#include <regex>
#include <sstream>
#include <unistd.h>

#include "engine/base/Log.h"
#include "engine/render/Screen.h"
#include "engine/text/NumberFormat.h"

namespace Utilities::Common {

// One pattern serves both outputs, so what is removed is exactly what counts as a number.
// "abc-1.5e3x7" gives "-1.5e3" and "abcx": the later 7 goes into neither. pNumberPart must not be
// the same string as pStr, which is read again after it is written.
void MiscHelper::SeparateStringAndNum(const std::string& pStr, std::string& pNumberPart, std::string& pStringPart) {
    static const std::regex number(R"([-+]?[0-9]*\.?[0-9]+(?:[eE][-+]?[0-9]+)?)");
    std::smatch m;
    pNumberPart = std::regex_search(pStr, m, number) ? m.str(0) : std::string();
    pStringPart = std::regex_replace(pStr, number, "");
}

std::string MiscHelper::JoinString(std::string_view seperator, const std::vector<std::string>& strs) {
    std::string out;
    bool first = true;
    for (const std::string& s : strs) {
        // `first` changes only after a non-empty string, so skipped ones leave no stray separator:
        // "", "a", "", "b" with "," gives "a,b".
        if (s.empty()) continue;
        if (!first) out.append(seperator);
        out.append(s);
        first = false;
    }
    return out;
}

void MiscHelper::Reverse(std::string& sb) {
    // Code point by code point, so multi-byte characters stay whole.
    std::vector<std::string> chars;
    for (size_t i = 0; i < sb.size();) {
        // Bytes of the form 10xxxxxx continue a UTF-8 character, so they stay with the byte before
        // them: 61 C3 A9 splits into 61 and C3 A9, and comes out as C3 A9 61.
        size_t j = i + 1;
        while (j < sb.size() && (static_cast<unsigned char>(sb[j]) & 0xC0) == 0x80) ++j;
        chars.emplace_back(sb.substr(i, j - i));
        i = j;
    }
    std::string out;
    out.reserve(sb.size());
    // The test comes before the decrement, so the unsigned index reaches 0 without wrapping inside
    // the body, and an empty list runs no turn.
    for (size_t k = chars.size(); k-- > 0;) out.append(chars[k]);
    sb = std::move(out);
}

namespace {
// Process memory figures in bytes: size of the address space and resident set.
void ProcessMemory(uint64_t& reserved, uint64_t& resident) {
    // Cleared first, so a missing or unreadable /proc file reports 0.
    reserved = resident = 0;
    std::ifstream statm("/proc/self/statm");
    uint64_t pages = 0, rss = 0;
    if (statm >> pages >> rss) {
        // statm counts in pages, not bytes: 2560 pages of 4096 bytes are 10485760 bytes, shown as
        // 10 MB.
        const uint64_t page = static_cast<uint64_t>(sysconf(_SC_PAGESIZE));
        reserved = pages * page;
        resident = rss * page;
    }
}

// Whole division drops the fraction, so 1572864 bytes (1.5 MiB) gives "1".
std::string MiB(uint64_t bytes) { return std::to_string(bytes / 1048576); }
}  // namespace

std::string MiscHelper::LogMemoryUsages(bool printLog) {
    uint64_t reserved = 0, allocated = 0;
    ProcessMemory(reserved, allocated);
    // The figures are unsigned; without the test a smaller reserved value would wrap to a huge
    // number.
    const uint64_t unused = reserved > allocated ? reserved - allocated : 0;
    // There is no separate managed heap here: its figures are the allocated memory.
    std::string text = "GetTotalReservedMemory: " + MiB(reserved) + " MB\n" +
                       "GetTotalAllocatedMemory: " + MiB(allocated) + " MB\n" +
                       "GetTotalUnusedReservedMemory: " + MiB(unused) + " MB\n" +
                       "GetMonoUsedSize: " + MiB(allocated) + " MB\n" +
                       "GetMonoHeapSize: " + MiB(allocated) + " MB";
    if (printLog) engine::Debug::Log(text);
    return text;
}

void MiscHelper::CollectGC() {
    engine::Debug::Log("BEFORE\n" + LogMemoryUsages(false));
    engine::Debug::Log("AFTER\n" + LogMemoryUsages(false));
}

void MiscHelper::LogScreenSafeArea() {
    const float w = static_cast<float>(engine::Screen::width());
    const float h = static_cast<float>(engine::Screen::height());
    const engine::Rect safe = engine::Screen::safeArea();
    std::string text = engine::StringFormat("Screen size: (width:{0}, height:{1})", w, h);
    text += engine::StringFormat("\nSafe area: {0}", "(x:" + engine::ToString(safe.x) + ", y:" + engine::ToString(safe.y) +
                                                         ", width:" + engine::ToString(safe.width) +
                                                         ", height:" + engine::ToString(safe.height) + ")");
    // Half of what lies past the safe area's far edge: height 2400, y 60 and safe height 2240
    // leave 100, logged as 50. The near edge is logged below as -30.
    text += engine::StringFormat("\nOffset Top: (width:{0}, height:{1})", (w - safe.width - safe.x) * 0.5f,
                                 (h - safe.height - safe.y) * 0.5f);
    text += engine::StringFormat("\nOffset Bottom: (width:{0}, height:{1})", safe.x * -0.5f, safe.y * -0.5f);
    engine::Debug::Log(text);
}

std::string MiscExtension::ToSentenceCase(const std::string& pString) {
    std::string s = pString;
    // The cast matters: a negative char passed to tolower is undefined behaviour.
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (!s.empty() && s[0] >= 'a' && s[0] <= 'z') s[0] = static_cast<char>(s[0] - 'a' + 'A');
    // The character after a full stop and blanks.
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] != '.') continue;
        size_t j = i + 1;
        while (j < s.size() && std::isspace(static_cast<unsigned char>(s[j]))) ++j;
        // At least one blank must follow the stop, so "a.b" keeps its small b while "one. TWO"
        // becomes "One. Two".
        if (j > i + 1 && j < s.size()) s[j] = static_cast<char>(std::toupper(static_cast<unsigned char>(s[j])));
    }
    return s;
}

std::string MiscExtension::ToCapitalizeEachWord(const std::string& pString) {
    std::string s = pString;
    size_t i = 0;
    while (i < s.size()) {
        if (!std::isalpha(static_cast<unsigned char>(s[i]))) {
            ++i;
            continue;
        }
        size_t j = i;
        bool allUpper = true;
        // Digits and apostrophes continue a word but cannot start one, so "don't" becomes "Don't"
        // and not "Don'T".
        while (j < s.size() && (std::isalnum(static_cast<unsigned char>(s[j])) || s[j] == '\'')) {
            if (std::islower(static_cast<unsigned char>(s[j]))) allUpper = false;
            ++j;
        }
        // Words written wholly in capitals (acronyms) stay as they are.
        if (!allUpper) {
            s[i] = static_cast<char>(std::toupper(static_cast<unsigned char>(s[i])));
            for (size_t k = i + 1; k < j; ++k) s[k] = static_cast<char>(std::tolower(static_cast<unsigned char>(s[k])));
        }
        // The word has at least one letter, so j is past i and the loop moves on.
        i = j;
    }
    return s;
}

bool MiscExtension::InsideBounds(const engine::Vector2& p, const engine::Bounds& b) {
    engine::Vector3 mn = b.min(), mx = b.max();
    return p.x >= mn.x && p.x <= mx.x && p.y >= mn.y && p.y <= mx.y;
}

}  // namespace Utilities::Common
