#pragma once
// A fresh folder for one run, removed afterwards: in memory (/dev/shm, where the system has it) or on
// the disk of the temporary folder. Its path is empty when none could be made.
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <system_error>

enum Storage { kMemory = 0, kDisk = 1 };

class TempFolder {
public:
    explicit TempFolder(Storage storage) {
        namespace fs = std::filesystem;
        std::error_code ec;
        const fs::path base = storage == kMemory && fs::is_directory("/dev/shm", ec) ? fs::path("/dev/shm")
                                                                                     : fs::temp_directory_path();
        std::string tmpl = (base / "digger-bench-XXXXXX").string();
        if (::mkdtemp(tmpl.data()) != nullptr) mPath = tmpl;
    }
    ~TempFolder() {
        std::error_code ec;
        if (!mPath.empty()) std::filesystem::remove_all(mPath, ec);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    const std::string& path() const { return mPath; }

private:
    std::string mPath;
};
