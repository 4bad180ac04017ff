/*
 * Checks that JsonHelper writes vectors as bare JSON arrays and reads them back unchanged. A
 * failed read gives an empty optional and a failed write gives an empty string, and both leave an
 * error log entry that LogCapture picks up. Failed reads name the element type there, so the tests
 * use int and a small record to cover both kinds of name.
 */
#include <limits>
#include <string>
#include <vector>

#include "UtilitiesTestUtil.h"
#include "engine/base/Log.h"
#include "utilities/Common/JsonHelper.h"

using Utilities::Common::JsonHelper;

namespace {
struct KeyValue {
    std::string k;
    std::string v;
    // The round-trip test compares whole vectors of this type, which needs element equality.
    friend bool operator==(const KeyValue&, const KeyValue&) = default;
};
// Fields are written in the order listed here, so k comes before v in the expected text.
ENGINE_JSON_FIELDS(KeyValue, k, v)
class JsonHelperTest : public UtilitiesTest {};
}  // namespace

TEST_F(JsonHelperTest, WritesBareArrays) {
    EXPECT_EQ(JsonHelper::ListToJson(std::vector<int>{}), "[]");
    EXPECT_EQ(JsonHelper::ListToJson(std::vector<int>{1, 2, 3}), "[1,2,3]");
    EXPECT_EQ(JsonHelper::ArrayToJson(std::vector<int>{1, 2, 3}), "[1,2,3]");
    EXPECT_EQ(JsonHelper::ListToJson(std::vector<KeyValue>{{"a", "1"}, {"b", "2"}}),
              R"([{"k":"a","v":"1"},{"k":"b","v":"2"}])");
}

TEST_F(JsonHelperTest, ReadsBackWhatItWrote) {
    auto empty = JsonHelper::GetJsonList<int>("[]");
    ASSERT_TRUE(empty.has_value());
    EXPECT_TRUE(empty->empty());
    // Quotes inside a value must be escaped on writing and restored on reading, and an empty value
    // must survive as an element.
    std::vector<KeyValue> kv{{"x", "\"quoted\""}, {"y", ""}};
    EXPECT_EQ(JsonHelper::GetJsonList<KeyValue>(JsonHelper::ListToJson(kv)), kv);
    std::vector<float> floats{0.1f, -2.5f, 1e-8f};
    EXPECT_EQ(JsonHelper::GetJsonArray<float>(JsonHelper::ArrayToJson(floats)), floats);
    std::vector<std::string> texts{"a", "b,c", ""};
    EXPECT_EQ(JsonHelper::GetJsonList<std::string>(JsonHelper::ListToJson(texts)), texts);
    // std::vector<bool> hands out proxy objects instead of bool references, so it exercises a
    // separate path through the templates.
    std::vector<bool> flags{true, false};
    EXPECT_EQ(JsonHelper::GetJsonArray<bool>(JsonHelper::ArrayToJson(flags)), flags);
}

TEST_F(JsonHelperTest, BadTextLogsTheElementTypeAndGivesNothing) {
    // Covers empty and cut-off text, a non-array, wrong element types, a fraction for an int, null
    // and a surplus bracket.
    for (const char* text : {"", "[1,", "{\"a\":1}", "[\"x\"]", "[1.5]", "null", "[1]]"}) {
        engine::LogCapture log;
        EXPECT_FALSE(JsonHelper::GetJsonList<int>(text).has_value()) << text;
        EXPECT_TRUE(log.Contains(engine::LogType::Error, "Int32")) << text;
    }
    engine::LogCapture log;
    EXPECT_FALSE(JsonHelper::GetJsonArray<KeyValue>(static_cast<const char*>(nullptr)).has_value());
    EXPECT_TRUE(log.Contains(engine::LogType::Error, "KeyValue"));
}

TEST_F(JsonHelperTest, ReadsExactlyOneArray) {
    // Texts that only parse once wrapped in the helper's record.
    for (const char* text : {R"([1],"x":2)", R"([1],"list":[5])", R"([1],"array":[5])", "[1] , \"y\":[]"}) {
        engine::LogCapture log;
        EXPECT_FALSE(JsonHelper::GetJsonList<int>(text).has_value()) << text;
        EXPECT_FALSE(JsonHelper::GetJsonArray<int>(text).has_value()) << text;
        EXPECT_TRUE(log.Contains(engine::LogType::Error, "Int32")) << text;
    }
    EXPECT_EQ(JsonHelper::GetJsonList<int>(" [4, 5] "), (std::vector<int>{4, 5}));
}

TEST_F(JsonHelperTest, FloatExtremesAndTextsRoundTripOrAreRefused) {
    const std::vector<float> floats{std::numeric_limits<float>::max(), std::numeric_limits<float>::lowest(),
                                    std::numeric_limits<float>::denorm_min()};
    EXPECT_EQ(JsonHelper::GetJsonList<float>(JsonHelper::ListToJson(floats)), floats);
    engine::LogCapture log;
    // A lone E9 byte opens a multi-byte UTF-8 sequence that never continues, so the whole list is
    // refused.
    EXPECT_EQ(JsonHelper::ListToJson(std::vector<std::string>{"caf\xE9"}), "");
    EXPECT_EQ(JsonHelper::ArrayToJson(std::vector<std::string>{"caf\xE9"}), "");
    EXPECT_TRUE(log.Contains(engine::LogType::Error, "not valid UTF-8"));
}
