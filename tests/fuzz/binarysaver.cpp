// ".sav" files from outside: the strict readers refuse what is not theirs without reading past the end,
// and what they accept is written back so that it reads the same.
#include <string>
#include <vector>

#include "FuzzUtil.h"
#include "engine/text/Nrbf.h"
#include "utilities/Common/BinarySaver.h"

using Utilities::Pattern::DataBasic::BinarySaver;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::QuietLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::vector<uint8_t> bytes(data, data + size);
    if (const auto wrap = BinarySaver::Deserialize(bytes)) {
        const auto again = BinarySaver::Deserialize(BinarySaver::Serialize(*wrap));
        FUZZ_REQUIRE(again && again->text == wrap->text);
    }
    std::string text;
    if (engine::NrbfReadString(bytes, text)) {
        std::string back;
        FUZZ_REQUIRE(engine::NrbfReadString(engine::NrbfWriteString(text), back) && back == text);
    }
    return 0;
}
