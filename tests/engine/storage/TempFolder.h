/*
 * Creates a uniquely named folder in the system's temporary directory and deletes it with its
 * contents on destruction; if creation fails, the path stays empty and nothing is removed.
 */
#pragma once
// A fresh folder per test, removed afterwards.
#include <stdlib.h>

#include <filesystem>
#include <string>

namespace engine::test {

class TempFolder {
public:
    TempFolder() {
        std::string tmpl = (std::filesystem::temp_directory_path() / "digger-storage-XXXXXX").string();
        // mkdtemp fills in the X characters in place, so it needs the string's writable buffer.
        if (char* made = ::mkdtemp(tmpl.data())) mPath = made;
    }
    ~TempFolder() {
        std::error_code ec;
        if (!mPath.empty()) std::filesystem::remove_all(mPath, ec);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    const std::filesystem::path& Path() const { return mPath; }

private:
    std::filesystem::path mPath;
};

}  // namespace engine::test
