#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "engine/base/Log.h"
#include "engine/base/Utf8.h"

using namespace engine;

TEST(Log, CaptureKeepsTextsVerbatimAndRestoresSink) {
    {
        LogCapture outer;
        {
            LogCapture inner;
            Debug::LogError("[SetTime Done Bug] time=1, eachTime=0. Error: x");
            Debug::LogException(std::runtime_error("boom"), "Update of Foo");
            EXPECT_TRUE(inner.Contains(LogType::Error, "[SetTime Done Bug] time=1, eachTime=0. Error: x"));
            EXPECT_TRUE(inner.Contains(LogType::Exception, "Update of Foo: boom"));
            EXPECT_EQ(inner.Count(LogType::Error), 1u);
        }
        Debug::LogWarning("after");
        ASSERT_EQ(outer.Entries().size(), 1u);
        EXPECT_EQ(outer.Entries()[0].text, "after");
    }
}

// A capture holds a bounded number of lines however much is written; the rest are counted.
TEST(Log, CaptureKeepsItsFirstLinesAndCountsTheRest) {
    LogCapture log;
    const size_t written = LogCapture::kDefaultMaxEntries + 500;
    for (size_t i = 0; i < written; ++i) Debug::LogError("line " + std::to_string(i));
    EXPECT_EQ(log.Entries().size(), LogCapture::kDefaultMaxEntries);
    EXPECT_EQ(log.Dropped(), 500u);
    EXPECT_EQ(log.Entries().front().text, "line 0");
}

// Texts from outside as messages and terminals get them: controls, C1 controls and stray bytes escaped,
// UTF-8 kept, long texts cut.
TEST(Log, PrintableEscapesWhatATerminalMustNotGet) {
    struct Case {
        std::string in;
        std::string out;
    };
    for (const Case& c : {Case{"plain caf\xC3\xA9", "plain caf\xC3\xA9"}, Case{std::string("a\0b", 3), "a\\x00b"},
                          Case{"\x1b[2J", "\\x1B[2J"}, Case{"\xC2\x9B" "1m", "\\xC2\\x9B1m"},
                          Case{"caf\xE9", "caf\\xE9"}, Case{"tab\tline\n", "tab\\x09line\\x0A"}, Case{"\x7F", "\\x7F"}})
        EXPECT_EQ(Printable(c.in), c.out) << c.out;
    EXPECT_EQ(PrintableLine("two\nlines\tand\x1b"), "two\nlines\tand\\x1B");
    EXPECT_EQ(Printable(std::string(300, 'x')), std::string(100, 'x') + "...");
    EXPECT_EQ(Printable("\xC3\xA9\xC3\xA9\xC3\xA9", false, 3), "\xC3\xA9\xC3\xA9...");  // never inside a character
}
