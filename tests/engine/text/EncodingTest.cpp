/*
 * Pins down the byte-level text conversions: UTF-8 checking and repair, UTF-16, Base64, and a
 * binary record that holds one string. Two attitudes to bad input run side by side. Repairing and
 * encoding calls put U+FFFD in place of what they cannot represent, while decoding and reading
 * calls return false. The Base64 decoder and the record reader also leave their output empty on
 * failure, and the record reader logs a reason that the tests match.
 */
#include <gtest/gtest.h>

#include "engine/base/Log.h"
#include "engine/text/Encoding.h"
#include "engine/text/Nrbf.h"

namespace engine {
namespace {

TEST(Encoding, Utf8Validation) {
    struct Case {
        // A std::string rather than a char pointer, so that a case can hold a NUL byte; the last
        // one passes its length for that reason.
        std::string bytes;
        bool valid;
    };
    const Case cases[] = {
        {"plain", true},
        {"caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80", true},
        {"\xC0\xAF", false},          // overlong '/'
        {"\xE0\x80\xAF", false},      // overlong, three bytes
        {"\xED\xA0\x80", false},      // surrogate
        {"\xF4\x90\x80\x80", false},  // above U+10FFFF
        {"\xE2\x82", false},          // cut short
        {"\x80", false},              // stray continuation
        {"\xFF", false},
        {std::string("a\0b", 3), true},
    };
    for (const Case& c : cases) EXPECT_EQ(IsValidUtf8(c.bytes), c.valid) << c.bytes;
    // The literals are split because a hex escape takes in all hex digits that follow, and b is
    // one. The repair writes one U+FFFD per bad byte, so the cut-off pair E2 82 becomes two.
    EXPECT_EQ(SanitizeUtf8("a\xFF"
                           "b\xE2\x82"),
              "a\xEF\xBF\xBD"
              "b\xEF\xBF\xBD\xEF\xBF\xBD");
}

TEST(Encoding, CodePointsAndUtf16) {
    std::u32string cps;
    ASSERT_TRUE(DecodeUtf8("a\xC3\xA9\xF0\x9F\x98\x80", cps));
    EXPECT_EQ(cps, (std::u32string{U'a', U'\u00E9', U'\U0001F600'}));
    EXPECT_EQ(EncodeUtf8(cps), "a\xC3\xA9\xF0\x9F\x98\x80");
    // A lone surrogate and a value above U+10FFFF are not encodable, and each becomes one U+FFFD.
    EXPECT_EQ(EncodeUtf8(std::u32string{0xD800, 0x110000}), "\xEF\xBF\xBD\xEF\xBF\xBD");
    EXPECT_FALSE(DecodeUtf8("\xFF", cps));

    std::u16string u16;
    ASSERT_TRUE(Utf8ToUtf16("a\xF0\x9F\x98\x80", u16));
    // U+1F600 minus 0x10000 is 0xF600. Its upper ten bits, 0x3D, are added to 0xD800 and its lower
    // ten, 0x200, to 0xDC00.
    EXPECT_EQ(u16, (std::u16string{u'a', 0xD83D, 0xDE00}));
    EXPECT_EQ(Utf16ToUtf8(u16), "a\xF0\x9F\x98\x80");
    // The unpaired high surrogate is replaced, and the unit after it must survive.
    EXPECT_EQ(Utf16ToUtf8(std::u16string{0xD83D, u'x'}), "\xEF\xBF\xBDx");
    // Counts UTF-16 units, not bytes or code points: 1 + 1 + 2 for seven bytes of input.
    EXPECT_EQ(Utf16Length("a\xC3\xA9\xF0\x9F\x98\x80"), 4u);
}

TEST(Encoding, Base64) {
    struct Case {
        const char* plain;
        const char* encoded;
    };
    // The lengths cover no padding, one and two padding signs; the last case also reaches the
    // slash of the alphabet.
    const Case cases[] = {{"", ""},        {"f", "Zg=="},          {"fo", "Zm8="},
                          {"foo", "Zm9v"}, {"foobar", "Zm9vYmFy"}, {"\xFF\xFE", "//4="}};
    for (const Case& c : cases) {
        EXPECT_EQ(Base64Encode(std::string_view(c.plain)), c.encoded);
        std::string back;
        ASSERT_TRUE(Base64Decode(c.encoded, back)) << c.encoded;
        EXPECT_EQ(back, c.plain);
    }
    // Starts non-empty to show that decoding replaces the output and does not append to it.
    std::string out = "x";
    EXPECT_TRUE(Base64Decode(" Zm9v\r\nYmFy ", out));
    EXPECT_EQ(out, "foobar");
    // Padding must be present, complete and last: the list has it missing, too short, too long, in
    // the middle, at the front and followed by more data.
    for (const char* bad : {"Zg=", "Zg", "Z===", "Zg==Zm9v", "Zm9v!", "Zm=v", "=Zm9", "Zg==="})
        EXPECT_FALSE(Base64Decode(bad, out)) << bad;
    EXPECT_TRUE(out.empty());
}

TEST(Nrbf, WritesTheStringLayoutAndReadsItBack) {
    const std::vector<uint8_t> abc = {0x00, 0x01, 0x00, 0x00, 0x00, 0xFF, 0xFF, 0xFF, 0xFF,
                                      0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x06,
                                      0x01, 0x00, 0x00, 0x00, 0x03, 0x61, 0x62, 0x63, 0x0B};
    EXPECT_EQ(NrbfWriteString("abc"), abc);

    // The sizes make the length prefix grow: it holds seven bits per byte, so 200 needs two bytes
    // and 20000, being above 16383, needs three.
    for (const std::string& value : {std::string(), std::string("caf\xC3\xA9 \xF0\x9F\x98\x80"),
                                     std::string(200, 'x'), std::string(20000, 'y')}) {
        std::vector<uint8_t> bytes = NrbfWriteString(value);
        std::string back;
        ASSERT_TRUE(NrbfReadString(bytes, back)) << value.size();
        EXPECT_EQ(back, value);
    }
    std::string repaired;
    // The writer repairs invalid UTF-8, while the reader below refuses it.
    ASSERT_TRUE(NrbfReadString(NrbfWriteString("a\xFF"), repaired));
    EXPECT_EQ(repaired, "a\xEF\xBF\xBD");
    // 200 needs a two-byte length prefix: 0xC8 0x01.
    std::vector<uint8_t> two = NrbfWriteString(std::string(200, 'x'));
    // 200 is 128 + 72: the low seven bits are 0x48, plus 0x80 to say that another byte follows,
    // and the second byte holds the 1.
    EXPECT_EQ(two[22], 0xC8);
    EXPECT_EQ(two[23], 0x01);
}

TEST(Nrbf, StrictReaderRefusesAnythingElse) {
    const std::vector<uint8_t> good = NrbfWriteString("abc");
    // Works on a copy, so a case differs from the valid stream in one byte.
    auto with = [&](size_t index, uint8_t value) {
        std::vector<uint8_t> b = good;
        b[index] = value;
        return b;
    };
    std::vector<uint8_t> trailing = good;
    trailing.push_back(0);
    std::vector<uint8_t> longLength = good;
    longLength[22] = 0x04;  // four bytes claimed, three present before the end record
    // Keeps what precedes the length, then adds five prefix bytes that carry 35 set bits, more
    // than a 32-bit length can hold.
    std::vector<uint8_t> hugeLength(good.begin(), good.begin() + 22);
    for (uint8_t b : {0xFF, 0xFF, 0xFF, 0xFF, 0x7F}) hugeLength.push_back(b);
    std::vector<uint8_t> badUtf8 = with(23, 0xFF);
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
        const char* reason;
    };
    // A case must fail for its own reason, so the text of the error is matched too. With the
    // length raised to 4, the end record is consumed as text and the complaint is about the
    // message end. The 24-byte cut leaves one of three text bytes.
    const std::vector<Case> cases = {
        {"empty", {}, "serialisation header"},
        {"wrong header record", with(0, 0x01), "serialisation header"},
        {"wrong root id", with(1, 0x02), "root or header id"},
        {"wrong header id", with(5, 0x00), "root or header id"},
        {"wrong version", with(9, 0x02), "version"},
        {"not a string", with(17, 0x05), "not a string"},
        {"other object id", with(18, 0x02), "root object"},
        {"cut short", std::vector<uint8_t>(good.begin(), good.begin() + 24), "longer than the stream"},
        {"no end record", std::vector<uint8_t>(good.begin(), good.end() - 1), "message end"},
        {"trailing bytes", trailing, "bytes follow"},
        {"length past the data", longLength, "message end"},
        {"oversized length", hugeLength, "out of range"},
        {"invalid UTF-8", badUtf8, "UTF-8"},
    };
    for (const Case& c : cases) {
        // A new capture per case keeps an earlier message from satisfying this check.
        LogCapture log;
        std::string out = "stale";
        EXPECT_FALSE(NrbfReadString(c.bytes, out)) << c.name;
        EXPECT_TRUE(out.empty()) << c.name;
        EXPECT_TRUE(log.Contains(LogType::Error, c.reason)) << c.name;
    }
}

}  // namespace
}  // namespace engine
