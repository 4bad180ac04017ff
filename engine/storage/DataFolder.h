#pragma once
// The program's persistent data folder (one per program). The program chooses it from its option with
// SetPath; without one it is "<user data dir>/digger", the user data dir being $XDG_DATA_HOME or
// ~/.local/share. The folder is created on first use.
#include <filesystem>
#include <string_view>

namespace engine {

class DataFolder {
public:
    // Chooses the folder; an empty path restores the default. Stores opened before keep their files until
    // their ResetForTests.
    static void SetPath(const std::filesystem::path& path);
    // The folder (absolute), created when missing; a failure to create it is logged once per path.
    static std::filesystem::path Path();
    // Maps a file name that comes from outside (a relative name, sub-folders allowed with '/') to a path
    // inside the folder. Refuses, with a logged error, names that are empty, absolute, contain "..", ".",
    // empty parts, NUL or other control characters, backslashes or a drive letter.
    static bool Resolve(std::string_view fileName, std::filesystem::path& out);
    // The same check without logging or touching the folder.
    static bool IsSafeName(std::string_view fileName);
    // The default folder from the environment.
    static std::filesystem::path DefaultPath();
};

}  // namespace engine
