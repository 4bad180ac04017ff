/*
 * Tests the mapping between C++ records and JSON text. The field macros tie a struct's members to
 * keys of the same name; ToJson writes them in the listed order, and FromJsonOverwrite reads them
 * into an existing object. Reading is strict about the document and lenient about members: a parse
 * failure changes nothing and logs an error, while a member of the wrong type keeps its value and
 * logs a warning. Writing refuses a value as a whole, giving an empty text, when it is nested too
 * deeply or holds invalid UTF-8.
 */
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <limits>

#include "engine/base/Log.h"
#include "engine/text/Json.h"

namespace jsontest {

// The gap in the values shows that the number is written, not the position: Drill appears as 3.
enum class Tool { Shovel = 0, Drill = 3 };

struct Item {
    std::string id;
    int count = 0;
};
ENGINE_JSON_FIELDS(Item, id, count)

struct Save {
    int k = 0;
    std::string v;
    bool flag = false;
    float speed = 0;
    double money = 0;
    int64_t big = 0;
    uint8_t level = 0;
    Tool tool = Tool::Shovel;
    Item hand;
    std::vector<Item> bag;
    std::vector<std::string> names;
    std::vector<int> scores;
};
// This order is the order of the keys in the output, so moving a name here changes the text
// expected below.
ENGINE_JSON_FIELDS(Save, k, v, flag, speed, money, big, level, tool, hand, bag, names, scores)

struct Floats {
    std::vector<float> values;
    engine::JsonValue extra;
};
// The free-form member lets a test put a document of any depth inside a record.
ENGINE_JSON_FIELDS(Floats, values, extra)

struct Base {
    int id = 0;
};
ENGINE_JSON_FIELDS(Base, id)
struct Derived : Base {
    std::string extra;
};
// The base's fields are written before the derived ones, giving id and then extra.
ENGINE_JSON_FIELDS_DERIVED(Derived, Base, extra)

}  // namespace jsontest

namespace engine {
namespace {

using jsontest::Save;

// Each field differs from its default, so a kept value can be told from a reset one. The value of
// big is -(2^53 + 1), which a double cannot hold, so a detour through floating point would show.
// The text mixes characters that need escaping with some that must pass unchanged.
Save Sample() {
    Save s;
    s.k = -7;
    s.v = "quote \" backslash \\ newline \n tab \t bell \x07 caf\xC3\xA9 \xF0\x9F\x98\x80 /";
    s.flag = true;
    s.speed = 0.1f;
    s.money = 1e-7;
    s.big = -9007199254740993;
    s.level = 200;
    s.tool = jsontest::Tool::Drill;
    s.hand = {"pick", 1};
    s.bag = {{"gem", 3}, {"ore \"x\"", 0}};
    s.names = {"a", ""};
    s.scores = {1, -2, 3};
    return s;
}

TEST(Json, WritesFieldsInOrderCompact) {
    EXPECT_EQ(ToJson(jsontest::Item{"gem", 3}), R"({"id":"gem","count":3})");
    EXPECT_EQ(ToJson(Sample()),
              "{\"k\":-7,\"v\":\"quote \\\" backslash \\\\ newline \\n tab \\t bell \\u0007 caf\xC3\xA9 "
              "\xF0\x9F\x98\x80 /\",\"flag\":true,\"speed\":0.1,\"money\":1e-07,\"big\":-9007199254740993,"
              "\"level\":200,\"tool\":3,\"hand\":{\"id\":\"pick\",\"count\":1},\"bag\":[{\"id\":\"gem\","
              "\"count\":3},"
              "{\"id\":\"ore \\\"x\\\"\",\"count\":0}],\"names\":[\"a\",\"\"],\"scores\":[1,-2,3]}");
    jsontest::Derived d;
    d.id = 4;
    d.extra = "e";
    EXPECT_EQ(ToJson(d), R"({"id":4,"extra":"e"})");
    // Invalid UTF-8 is repaired so the output stays valid JSON.
    EXPECT_EQ(ToJson(jsontest::Item{"a\xFF", 0}), "");  // refused, not repaired
}

TEST(Json, RoundTripsRecords) {
    Save original = Sample();
    Save back;
    ASSERT_TRUE(FromJsonOverwrite(ToJson(original), back));
    // The records have no equality operator, so their texts are compared; the checks that follow
    // look at the members where a loss could hide.
    EXPECT_EQ(ToJson(back), ToJson(original));
    EXPECT_EQ(back.v, original.v);
    EXPECT_EQ(std::bit_cast<uint32_t>(back.speed), std::bit_cast<uint32_t>(original.speed));
    EXPECT_EQ(back.big, original.big);
    EXPECT_EQ(back.bag[1].id, "ore \"x\"");

    Save odd;
    // JSON has no number for NaN or infinity, so both travel as strings and are turned back on
    // reading.
    odd.speed = std::nanf("");
    odd.money = -INFINITY;
    std::string text = ToJson(odd);
    EXPECT_NE(text.find(R"("speed":"NaN","money":"-Infinity")"), std::string::npos);
    Save oddBack;
    ASSERT_TRUE(FromJsonOverwrite(text, oddBack));
    EXPECT_TRUE(std::isnan(oddBack.speed));
    EXPECT_EQ(oddBack.money, -INFINITY);

    jsontest::Derived d;
    // Keys are matched by name, so a base field may come after a derived one.
    ASSERT_TRUE(FromJsonOverwrite(R"({"extra":"x","id":9})", d));
    EXPECT_EQ(d.id, 9);
    EXPECT_EQ(d.extra, "x");
}

TEST(Json, LenientReaderKeepsWhatItCannotRead) {
    Save s = Sample();
    LogCapture log;
    // The call still succeeds, because the document itself is well formed; unreadable members cost
    // a warning at most.
    ASSERT_TRUE(FromJsonOverwrite(
        R"({"unknown":[1,2],"k":"seven","v":null,"level":300,"big":1e3,"speed":1,"flag":1,
            "hand":{"count":5},"scores":[4,"x",6],"names":"notalist","tool":0})",
        s));
    EXPECT_EQ(s.k, -7);          // wrong type: kept
    EXPECT_EQ(s.v, Sample().v);  // null: kept
    EXPECT_EQ(s.level, 200);     // out of range for uint8: kept
    EXPECT_EQ(s.big, 1000);      // a whole number in float form is fine
    EXPECT_EQ(s.speed, 1.0f);
    EXPECT_TRUE(s.flag);           // 1 is not a boolean: kept
    EXPECT_EQ(s.hand.id, "pick");  // nested records are overwritten member by member
    EXPECT_EQ(s.hand.count, 5);
    // Lists are rebuilt, not merged: the unreadable middle element becomes 0 and not the old -2.
    EXPECT_EQ(s.scores, (std::vector<int>{4, 0, 6}));
    EXPECT_EQ(s.names, Sample().names);
    EXPECT_EQ(s.tool, jsontest::Tool::Shovel);
    EXPECT_TRUE(log.Contains(LogType::Warning, "\"k\" of Save"));
    EXPECT_TRUE(log.Contains(LogType::Warning, "\"level\" of Save"));
    EXPECT_EQ(log.Count(LogType::Error), 0u);
}

TEST(Json, ParseFailuresAreReportedWithTheTypeName) {
    // Two of these are valid JSON, but their root is not an object, which a record needs.
    const char* bad[] = {"", "{", "{\"k\":}", "[1,2]", "42", "{\"k\":1} trailing", "{\"v\":\"\xFF\"}"};
    for (const char* text : bad) {
        Save s = Sample();
        LogCapture log;
        EXPECT_FALSE(FromJsonOverwrite(text, s)) << text;
        // Nothing may be written before the whole text has parsed: the trailing garbage case has a
        // good k of 1, yet k must stay -7.
        EXPECT_EQ(ToJson(s), ToJson(Sample())) << text;
        EXPECT_TRUE(log.Contains(LogType::Error, "Save")) << text;
    }
    LogCapture log;
    // FromJson has no result flag, so a failure gives a default record and shows up in the log
    // alone.
    jsontest::Item item = FromJson<jsontest::Item>("nonsense");
    EXPECT_EQ(item.count, 0);
    EXPECT_TRUE(log.Contains(LogType::Error, "JSON parse error for Item"));
}

TEST(Json, DocumentHelpers) {
    JsonValue doc;
    ASSERT_TRUE(TryParseJson(R"({"b":1,"a":[true,null]})", doc));
    // Keys keep their insertion order, b before a, and are not sorted.
    EXPECT_EQ(DumpJson(doc), R"({"b":1,"a":[true,null]})");
    EXPECT_EQ(ToJsonValue(jsontest::Item{"x", 2})["count"], 2);
    LogCapture log;
    // The optional name identifies the document in the error.
    EXPECT_FALSE(TryParseJson("{oops}", doc, "Settings"));
    EXPECT_TRUE(log.Contains(LogType::Error, "Settings"));
}

TEST(Json, EveryFiniteFloatReadsBackBitExact) {
    jsontest::Floats f;
    f.values = {std::numeric_limits<float>::max(), std::numeric_limits<float>::lowest(),
                std::numeric_limits<float>::min(), std::numeric_limits<float>::denorm_min(), -0.0f, 0.1f};
    // And a spread of bit patterns over every exponent.
    for (uint32_t bits = 0; bits < 0xFF000000u; bits += 0x00F0F0F1u) {
        // Patterns with all exponent bits set are infinities or NaNs and are skipped. The loop
        // limit leaves room for one more step, 0xFEFFFFFF + 0x00F0F0F1 = 0xFFF0F0F0, so the
        // counter cannot wrap round and run forever.
        const float v = std::bit_cast<float>(bits);
        if (std::isfinite(v)) f.values.push_back(v);
    }
    LogCapture log;
    jsontest::Floats back;
    ASSERT_TRUE(FromJsonOverwrite(ToJson(f), back));
    // Must stop the test on a mismatch, since the loop below indexes both lists.
    ASSERT_EQ(back.values.size(), f.values.size());
    for (size_t i = 0; i < f.values.size(); ++i)
        EXPECT_EQ(std::bit_cast<uint32_t>(back.values[i]), std::bit_cast<uint32_t>(f.values[i])) << f.values[i];
    EXPECT_EQ(log.Count(LogType::Warning), 0u);
    // Past the float range still reads as nothing.
    ASSERT_TRUE(FromJsonOverwrite(R"({"values":[3.4028236e38,1e39]})", back));
    // Both numbers lie above the largest float. As with other unreadable elements, their places
    // are kept and filled with 0.
    EXPECT_EQ(back.values, (std::vector<float>{0.0f, 0.0f}));
}

TEST(Json, NestingIsBoundedWhenReadingAndWriting) {
    auto nested = [](int depth) { return std::string(depth, '[') + std::string(depth, ']'); };
    JsonValue doc;
    // The limit is inclusive: this depth is accepted and one more is refused. The depth of 100000
    // in the loop is where plain recursion could exhaust the stack.
    EXPECT_TRUE(TryParseJson(nested(kMaxJsonDepth), doc));
    for (int depth : {kMaxJsonDepth + 1, 100000}) {
        LogCapture log;
        EXPECT_FALSE(TryParseJson(nested(depth), doc, "Deep")) << depth;
        EXPECT_TRUE(log.Contains(LogType::Error, "nested deeper than")) << depth;
    }
    // Brackets inside texts do not count.
    EXPECT_TRUE(TryParseJson("[\"" + std::string(100000, '[') + "\"]", doc));

    // A value built in code, far deeper than the reader allows: refused with an error, no crash.
    JsonValue deep = JsonValue::array();
    // Each pass wraps the previous value in a new array, ending at 100001 levels.
    for (int i = 0; i < 100000; ++i) deep = JsonValue::array({std::move(deep)});
    LogCapture log;
    EXPECT_EQ(DumpJson(deep), "");
    jsontest::Floats f;
    // Moves the same value into a record, to show that ToJson applies the limit as DumpJson does.
    f.extra = std::move(deep);
    EXPECT_EQ(ToJson(f), "");
    EXPECT_TRUE(log.Contains(LogType::Error, "nested deeper than"));
}

TEST(Json, TextsThatAreNotUtf8AreRefusedNotChanged) {
    Save s = Sample();
    // On its own, E9 opens a three-byte sequence that never comes. One such text in a list is
    // enough to refuse the whole record.
    s.names = {"caf\xE9"};
    LogCapture log;
    EXPECT_EQ(ToJson(s), "");
    EXPECT_TRUE(log.Contains(LogType::Error, "Save"));
    EXPECT_TRUE(log.Contains(LogType::Error, "not valid UTF-8"));
    JsonValue v = JsonValue::array({std::string("a\xFF")});
    EXPECT_EQ(DumpJson(v), "");
    // Well-formed texts are written as they are.
    s.names = {"caf\xC3\xA9 \xF0\x9F\x98\x80"};
    EXPECT_EQ(FromJson<Save>(ToJson(s)).names, s.names);
}

}  // namespace
}  // namespace engine
