/*
 * Picks one data folder for the process, creates it on demand and maps outside names to paths
 * inside it. SetPath stores a choice, Path turns that or the environment's default into a folder
 * on disk, and Resolve checks a name with IsSafeName before joining it to Path. The shared state,
 * guarded by one mutex, remembers the last folder found and the last failure, which spares
 * repeated disk checks and log lines.
 */
#include "engine/storage/DataFolder.h"

#include <cstdlib>
#include <mutex>
#include <string>

#include "engine/base/Log.h"

namespace engine {
namespace {

struct FolderState {
    std::mutex mutex;
    std::filesystem::path chosen;   // empty: the default
    std::filesystem::path created;  // the last path known to exist
    std::filesystem::path failed;   // the last path whose creation failed (logged once)
};

FolderState& State() {
    // Never destroyed, so late users at program exit stay safe.
    static FolderState* state = new FolderState;
    return *state;
}

std::filesystem::path Absolute(const std::filesystem::path& p) {
    std::error_code ec;
    std::filesystem::path abs = std::filesystem::absolute(p, ec);
    // Normalizing lets Path compare folders by spelling: in /w, x/../y becomes /w/y. If the
    // absolute path cannot be worked out, the given one is used.
    return (ec ? p : abs).lexically_normal();
}

}  // namespace

std::filesystem::path DataFolder::DefaultPath() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    // Relative values are invalid by the convention and are ignored.
    if (xdg && xdg[0] == '/') return std::filesystem::path(xdg) / "digger";
    const char* home = std::getenv("HOME");
    if (home && home[0] == '/') return std::filesystem::path(home) / ".local" / "share" / "digger";
    return Absolute(".digger-data");
}

void DataFolder::SetPath(const std::filesystem::path& path) {
    FolderState& s = State();
    std::lock_guard<std::mutex> lock(s.mutex);
    // Made absolute now, so a later change of the working folder does not move the data.
    s.chosen = path.empty() ? std::filesystem::path() : Absolute(path);
}

std::filesystem::path DataFolder::Path() {
    FolderState& s = State();
    std::lock_guard<std::mutex> lock(s.mutex);
    std::filesystem::path path = s.chosen.empty() ? Absolute(DefaultPath()) : s.chosen;
    if (path == s.created) return path;
    std::error_code ec;
    if (std::filesystem::is_directory(path, ec)) {
        s.created = path;
        return path;
    }
    std::filesystem::create_directories(path, ec);
    // The outcome is judged by what exists, not by ec. The path is returned even after a failure,
    // so callers meet the error when they open a file.
    if (std::filesystem::is_directory(path)) {
        s.created = path;
    } else if (path != s.failed) {
        s.failed = path;
        Debug::LogError("DataFolder: cannot create the data folder '" + path.string() +
                        "': " + (ec ? ec.message() : std::string("not a folder")));
    }
    return path;
}

bool DataFolder::IsSafeName(std::string_view name) {
    if (name.empty() || name.front() == '/') return false;
    // "C:..." would be a drive on some systems; such names never come from us.
    if (name.size() >= 2 && name[1] == ':' &&
        ((name[0] >= 'A' && name[0] <= 'Z') || (name[0] >= 'a' && name[0] <= 'z')))
        return false;
    for (unsigned char c : name) {
        if (c < 0x20 || c == 0x7f || c == '\\') return false;
    }
    size_t start = 0;
    // Using <= gives a trailing slash its empty last part: for a/ the second round starts at 2,
    // the length, and refuses the name.
    while (start <= name.size()) {
        size_t end = name.find('/', start);
        if (end == std::string_view::npos) end = name.size();
        std::string_view part = name.substr(start, end - start);
        if (part.empty() || part == "." || part == "..") return false;
        start = end + 1;
    }
    return true;
}

bool DataFolder::Resolve(std::string_view fileName, std::filesystem::path& out) {
    if (!IsSafeName(fileName)) {
        // Control characters are shown as hex, so a line feed appears as \x0a and the log entry
        // stays on one line.
        std::string shown;
        for (unsigned char c : fileName) {
            if (c < 0x20 || c == 0x7f) {
                static const char* hex = "0123456789abcdef";
                shown += "\\x";
                shown += hex[c >> 4];
                shown += hex[c & 15];
            } else {
                shown += static_cast<char>(c);
            }
        }
        Debug::LogError("DataFolder: refused file name '" + shown + "' (it must stay inside the data folder)");
        return false;
    }
    out = Path() / std::filesystem::path(std::string(fileName));
    return true;
}

}  // namespace engine
