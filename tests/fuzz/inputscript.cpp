// Input scripts from outside: any text parses into events and a bounded report of bad lines whose
// messages hold nothing raw, and the events play.
#include <string>
#include <vector>

#include "FuzzUtil.h"
#include "engine/input/RecordedInput.h"

using engine::RecordedInput;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::QuietLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    RecordedInput::ParseResult r = RecordedInput::Parse(fuzz::Text(data, size), "fuzz");
    FUZZ_REQUIRE(r.input != nullptr);
    FUZZ_REQUIRE(r.errors.size() <= RecordedInput::kReportedErrors);
    FUZZ_REQUIRE(static_cast<size_t>(r.errorCount) >= r.errors.size());
    for (const engine::InputParseError& e : r.errors) {
        FUZZ_REQUIRE(e.message.size() <= 600);
        FUZZ_REQUIRE(fuzz::IsPrintable(e.message));
    }
    std::vector<engine::InputEvent> out;
    for (int frame = 1; frame <= 30 && r.input->pendingCount() > 0; ++frame)
        r.input->Poll(frame * 1000, frame * 1000.0, out);
    return 0;
}
