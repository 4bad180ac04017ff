// Save imports from outside: the check refuses bad texts whole; an accepted one is written, and every
// store it names then loads into a saver, sorts and saves back without losing an entry.
#include <unistd.h>

#include <filesystem>
#include <string>

#include "FuzzUtil.h"
#include "engine/storage/DataFolder.h"
#include "engine/storage/PlayerPrefs.h"
#include "utilities/Common/JsonHelper.h"
#include "utilities/Data/DataSaver.h"

using Utilities::Common::JsonHelper;
using Utilities::Pattern::Data::DataSaverContainer;
using Utilities::Pattern::Data::KeyValue;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::QuietLog();
    // A folder of its own, in memory where there is one: every accepted import is written.
    std::filesystem::path base = std::filesystem::exists("/dev/shm") ? "/dev/shm" : std::filesystem::temp_directory_path();
    const std::filesystem::path folder = base / ("digger-fuzz-import-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    engine::DataFolder::SetPath(folder);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(fuzz::Text(data, size));
    const auto checked = DataSaverContainer::CheckImport(text);
    if (!checked) return 0;
    FUZZ_REQUIRE(DataSaverContainer::ImportData(text));
    for (const KeyValue& store : *checked) {
        FUZZ_REQUIRE(engine::PlayerPrefs::GetString(store.k, "\x01") == store.v);
        auto saver = DataSaverContainer::CreateSaver(store.k, nullptr, false);
        FUZZ_REQUIRE(saver != nullptr);
        const auto entries = JsonHelper::GetJsonList<KeyValue>(store.v.empty() ? "[]" : store.v);
        FUZZ_REQUIRE(entries && *entries == saver->dataList);
        (void)saver->GetCurrentData();
        saver->Save(true);
        FUZZ_REQUIRE(JsonHelper::GetJsonList<KeyValue>(engine::PlayerPrefs::GetString(store.k)) == entries);
    }
    DataSaverContainer::savers().clear();
    engine::PlayerPrefs::DeleteAll();
    engine::PlayerPrefs::Save();
    return 0;
}
