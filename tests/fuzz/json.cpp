// JSON text from outside: the reader takes any text without crashing or recursing without bound, and
// whatever it reads the writer writes back so that it reads the same again.
#include <bit>
#include <cmath>
#include <string>
#include <vector>

#include "FuzzUtil.h"
#include "engine/text/Json.h"
#include "utilities/Common/JsonHelper.h"
#include "utilities/Data/DataSaver.h"

using Utilities::Common::JsonHelper;
using Utilities::Pattern::Data::KeyValue;

namespace fuzzjson {
// One field for each kind of value the field-wise reader and writer handle. The scalars start at
// zero, so a key missing from the text cannot leave an indeterminate value to be written out.
struct Record {
    int i = 0;
    int64_t big = 0;
    uint8_t small = 0;
    bool flag = false;
    float f = 0;
    double d = 0;
    std::string s;
    std::vector<int> list;
    std::vector<KeyValue> pairs;
    engine::JsonValue any;
};
// A new member has to be added here too, or the round trip below no longer covers it.
ENGINE_JSON_FIELDS(Record, i, big, small, flag, f, d, s, list, pairs, any)
}  // namespace fuzzjson

namespace {

// Compares bits, because == would take 0.0 and -0.0 as equal and so hide a lost sign. Two NaNs
// count as equal whatever their payload.
bool Same(float a, float b) { return std::bit_cast<uint32_t>(a) == std::bit_cast<uint32_t>(b) || (std::isnan(a) && std::isnan(b)); }
bool Same(double a, double b) { return std::bit_cast<uint64_t>(a) == std::bit_cast<uint64_t>(b) || (std::isnan(a) && std::isnan(b)); }
// For the other element types; a float or double argument picks the exact overloads above.
template <class T>
bool Same(const T& a, const T& b) { return a == b; }

// A list the helper reads is written and read back the same.
template <class T>
void RoundTrip(std::string_view text) {
    // Refusing the text is a valid outcome.
    const auto list = JsonHelper::GetJsonList<T>(text);
    if (!list) return;
    const std::string written = JsonHelper::ListToJson(*list);
    FUZZ_REQUIRE(!written.empty());
    // Reads back through the other reader, so both must agree on what ListToJson writes. The sizes
    // are compared first because the loop indexes both lists.
    const auto back = JsonHelper::GetJsonArray<T>(written);
    FUZZ_REQUIRE(back && back->size() == list->size());
    for (size_t i = 0; i < list->size(); ++i) FUZZ_REQUIRE(Same((*back)[i], (*list)[i]));
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::QuietLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text = fuzz::Text(data, size);

    engine::JsonValue doc;
    if (engine::TryParseJson(text, doc)) {
        const std::string dumped = engine::DumpJson(doc);
        FUZZ_REQUIRE(!dumped.empty());
        engine::JsonValue back;
        FUZZ_REQUIRE(engine::TryParseJson(dumped, back));
        // Compares the two dumps and not the input, whose spacing may differ.
        FUZZ_REQUIRE(engine::DumpJson(back) == dumped);
    }

    fuzzjson::Record record;
    if (engine::FromJsonOverwrite(text, record)) {
        const std::string written = engine::ToJson(record);
        FUZZ_REQUIRE(!written.empty());
        fuzzjson::Record again;
        FUZZ_REQUIRE(engine::FromJsonOverwrite(written, again));
        FUZZ_REQUIRE(engine::ToJson(again) == written);
    }

    RoundTrip<int>(text);
    RoundTrip<float>(text);
    RoundTrip<double>(text);
    RoundTrip<bool>(text);
    RoundTrip<std::string>(text);
    RoundTrip<KeyValue>(text);
    return 0;
}
