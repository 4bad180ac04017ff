#pragma once
// Whole-file helpers for the persistent data. Every failure is logged as an error and reported by a false
// result; nothing throws into callers.
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Reads a whole regular file. `out` is replaced only on success.
bool ReadAllText(const std::filesystem::path& path, std::string& out);
bool ReadAllBytes(const std::filesystem::path& path, std::vector<unsigned char>& out);

// Replaces the file as a whole: the data goes to a temporary file in the same folder, is flushed to disk,
// renamed over the target and the folder entry is flushed too. A reader (or a crash at any moment) sees the
// old content or the new one, never a mix. The folder must exist.
bool WriteAllTextAtomic(const std::filesystem::path& path, std::string_view text);
bool WriteAllBytesAtomic(const std::filesystem::path& path, const void* data, size_t size);
bool WriteAllBytesAtomic(const std::filesystem::path& path, const std::vector<unsigned char>& bytes);

// True when the file is gone afterwards (also when it never existed). Refuses folders.
bool DeleteFile(const std::filesystem::path& path);
// True for an existing regular file (not a folder).
bool FileExists(const std::filesystem::path& path);
// True when the folder exists afterwards.
bool CreateDirectories(const std::filesystem::path& path);

// Flushes a folder's entries to disk (after a rename or a new file in it).
bool SyncDirectory(const std::filesystem::path& dir);

}  // namespace engine
