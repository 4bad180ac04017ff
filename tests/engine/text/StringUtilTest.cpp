/*
 * Fixes the behaviour of the string helpers and of the Regex wrapper at their edges: empty input,
 * empty separators, null pointers, positions at the very end, and text outside ASCII. The helpers
 * return new text or an index, with -1 for not found. Positions out of range throw
 * std::out_of_range, while an empty search text in Replace is logged and the input comes back
 * unchanged.
 */
#include <gtest/gtest.h>

#include "engine/base/Log.h"
#include "engine/text/StringUtil.h"

namespace engine {
namespace {

using Parts = std::vector<std::string>;

TEST(StringUtil, SplitAndJoin) {
    EXPECT_EQ(Split("a,b,,c", ','), (Parts{"a", "b", "", "c"}));
    EXPECT_EQ(Split("a,b,,c,", ',', SplitOptions::RemoveEmptyEntries), (Parts{"a", "b", "c"}));
    // Empty text still has one part, the empty one. Removing empty entries then leaves no parts at
    // all.
    EXPECT_EQ(Split("", ','), (Parts{""}));
    EXPECT_EQ(Split("", ',', SplitOptions::RemoveEmptyEntries), Parts{});
    EXPECT_EQ(Split("k=>v=>=>w", "=>"), (Parts{"k", "v", "", "w"}));
    // An empty separator matches nowhere, so the text stays in one piece.
    EXPECT_EQ(Split("abc", ""), (Parts{"abc"}));
    EXPECT_EQ(SplitAny("a b\tc", " \t"), (Parts{"a", "b", "c"}));
    EXPECT_EQ(Join(", ", {"a", "b", "c"}), "a, b, c");
    EXPECT_EQ(Join("-", {}), "");
    // Floats are written in short form: 0.1f gives 0.1, not the longer decimal expansion of the
    // stored value.
    EXPECT_EQ(JoinValues("|", std::vector<float>{1.5f, 0.1f}), "1.5|0.1");
    EXPECT_EQ(JoinValues(",", std::vector<int>{1, -2}), "1,-2");
}

TEST(StringUtil, TrimCaseAndSearch) {
    EXPECT_EQ(Trim(" \t x y \r\n"), "x y");
    EXPECT_EQ(TrimStart("  x "), "x ");
    EXPECT_EQ(TrimEnd("  x "), "  x");
    EXPECT_EQ(Trim("--x-", "-"), "x");
    EXPECT_EQ(Trim("   "), "");
    // Case mapping touches ASCII letters here. The bytes C3 A9 are one accented letter in UTF-8
    // and must pass through unchanged.
    EXPECT_EQ(ToUpper("abc\xC3\xA9z"), "ABC\xC3\xA9Z");
    EXPECT_EQ(ToLower("ABC"), "abc");
    EXPECT_TRUE(EqualsIgnoreCase("Hello", "hELLO"));
    EXPECT_TRUE(StartsWith("Level_03", "Level_"));
    EXPECT_TRUE(EndsWith("scene.json", ".json"));
    EXPECT_TRUE(Contains("abc", "bc"));
    EXPECT_EQ(Replace("a.b.c", ".", "::"), "a::b::c");
    // Matches are taken from the left without overlap: the first two letters become b and the last
    // one is left over.
    EXPECT_EQ(Replace("aaa", "aa", "b"), "ba");
    EXPECT_EQ(Replace("x-y", '-', '_'), "x_y");
    {
        LogCapture log;
        EXPECT_EQ(Replace("abc", "", "x"), "abc");
        EXPECT_EQ(log.Count(LogType::Error), 1u);
    }
    EXPECT_EQ(PadLeft("7", 3, '0'), "007");
    EXPECT_EQ(PadRight("ab", 4), "ab  ");
    EXPECT_EQ(PadLeft("\xC3\xA9", 2), " \xC3\xA9");  // one UTF-16 unit wide
    EXPECT_EQ(PadLeft("long", 2), "long");
    EXPECT_TRUE(IsNullOrEmpty(""));
    EXPECT_TRUE(IsNullOrEmpty(static_cast<const char*>(nullptr)));
    EXPECT_TRUE(IsNullOrWhiteSpace(" \t"));
    EXPECT_TRUE(IsNullOrWhiteSpace(static_cast<const char*>(nullptr)));
    EXPECT_FALSE(IsNullOrWhiteSpace(" x"));
    EXPECT_EQ(IndexOf("hello", 'l'), 2);
    EXPECT_EQ(IndexOf("hello", "lo"), 3);
    // The search begins at index 4, past the matches at 2 and 3.
    EXPECT_EQ(IndexOf("hello", 'l', 4), -1);
    EXPECT_EQ(IndexOf("hello", "", 5), 5);
    EXPECT_EQ(LastIndexOf("hello", 'l'), 3);
    EXPECT_EQ(LastIndexOf("hello", "z"), -1);
}

TEST(StringUtil, BoundsAreChecked) {
    EXPECT_EQ(Substring("hello", 1, 3), "ell");
    // A start equal to the length is valid and gives empty text; one more, as with 6 below,
    // throws.
    EXPECT_EQ(Substring("hello", 5), "");
    EXPECT_EQ(Remove("hello", 1, 2), "hlo");
    EXPECT_EQ(Remove("hello", 2), "he");
    EXPECT_EQ(Insert("hlo", 1, "el"), "hello");
    EXPECT_THROW(Substring("hello", 6), std::out_of_range);
    EXPECT_THROW(Substring("hello", 2, 4), std::out_of_range);
    // npos does not mean "to the end" here. Added to the start it would wrap, 1 + npos = 0, and
    // slip through a check on the sum.
    EXPECT_THROW(Substring("hello", 1, std::string::npos), std::out_of_range);
    EXPECT_THROW(Remove("hello", 4, 2), std::out_of_range);
    EXPECT_THROW(Insert("a", 2, "x"), std::out_of_range);
    EXPECT_THROW(IndexOf("a", 'a', 2), std::out_of_range);
}

TEST(StringUtil, Regex) {
    Regex r("([a-z]+)_(\\d+)");
    EXPECT_TRUE(r.IsMatch("x level_12 y"));
    RegexMatch m = r.Match("x level_12 y");
    ASSERT_TRUE(m.success);
    EXPECT_EQ(m.index, 2u);
    EXPECT_EQ(m.value, "level_12");
    // Group 0 is the whole match, so the bracketed groups begin at 1, as do $1 and $2 in Replace.
    EXPECT_EQ(m.groups, (Parts{"level_12", "level", "12"}));
    EXPECT_FALSE(r.Match("nothing").success);
    EXPECT_EQ(r.Matches("a_1 b_2").size(), 2u);
    EXPECT_EQ(r.Replace("a_1 b_2", "$2$1"), "1a 2b");
    EXPECT_EQ(Regex("\\s*,\\s*").Split("a , b,c"), (Parts{"a", "b", "c"}));
    EXPECT_TRUE(Regex("ABC", true).IsMatch("xabcx"));
    EXPECT_THROW(Regex("(unclosed"), std::invalid_argument);
    // The static forms take the pattern as text and do not throw on a bad one as the constructor
    // does. They log an error and fall back to no match or to the unchanged input.
    LogCapture log;
    EXPECT_FALSE(Regex::IsMatch("x", "[bad"));
    EXPECT_EQ(Regex::Replace("keep", "(bad", "x"), "keep");
    EXPECT_EQ(log.Count(LogType::Error), 2u);
    EXPECT_TRUE(Regex::IsMatch("2024-01-05", "^\\d{4}-\\d{2}-\\d{2}$"));
}

}  // namespace
}  // namespace engine
