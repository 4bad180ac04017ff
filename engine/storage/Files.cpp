/*
 * Reads, replaces, deletes and checks files through POSIX calls, reporting failures as false, with
 * a log line except in FileExists. Both readers share ReadWhole, and the writers end in one
 * WriteAllBytesAtomic, which fills a temporary file, flushes it, renames it over the target and
 * then flushes the folder. Someone opening the target therefore gets the old content or the new,
 * not a mix.
 */
#include "engine/storage/Files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <system_error>

#include "engine/base/Log.h"

namespace engine {
namespace {

std::string ErrnoText(int err) { return std::error_code(err, std::generic_category()).message(); }

void LogFileError(std::string_view what, const std::filesystem::path& path, int err) {
    std::string text = "Files: ";
    text.append(what);
    text.append(" '");
    text.append(path.string());
    text.append("' failed: ");
    text.append(ErrnoText(err));
    Debug::LogError(text);
}

// Closes a descriptor on every path out of a function.
class Fd {
public:
    explicit Fd(int fd) : mFd(fd) {}
    ~Fd() {
        if (mFd >= 0) ::close(mFd);
    }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int Get() const { return mFd; }
    // Closes now and reports the result (a deferred write error can show up here).
    int Close() {
        int r = ::close(mFd);
        // Cleared even when close fails, so the destructor does not close a number that may
        // already belong to another file.
        mFd = -1;
        return r;
    }

private:
    int mFd;
};

// out is assigned only after the whole file was read, so a failure leaves the caller's buffer
// untouched.
template <class Buffer>
bool ReadWhole(const std::filesystem::path& path, Buffer& out) {
    Fd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (fd.Get() < 0) {
        LogFileError("reading", path, errno);
        return false;
    }
    struct stat st {};
    if (::fstat(fd.Get(), &st) != 0) {
        LogFileError("reading", path, errno);
        return false;
    }
    if (!S_ISREG(st.st_mode)) {
        LogFileError("reading", path, EISDIR);
        return false;
    }
    Buffer data;
    // The size is only a hint for the allocation; the loop reads to the end even if the file grew
    // or reported 0.
    if (st.st_size > 0) data.reserve(static_cast<size_t>(st.st_size));
    char chunk[16384];
    for (;;) {
        ssize_t n = ::read(fd.Get(), chunk, sizeof chunk);
        if (n < 0) {
            if (errno == EINTR) continue;
            LogFileError("reading", path, errno);
            return false;
        }
        if (n == 0) break;
        data.insert(data.end(), chunk, chunk + n);
    }
    out = std::move(data);
    return true;
}

// write may take only part: if 4096 of 10000 bytes go out, the next round sends the other 5904. A
// size of 0 succeeds at once.
bool WriteAll(int fd, const char* data, size_t size) {
    while (size > 0) {
        ssize_t n = ::write(fd, data, size);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

std::atomic<unsigned> gTempCounter{0};

}  // namespace

bool ReadAllText(const std::filesystem::path& path, std::string& out) { return ReadWhole(path, out); }

bool ReadAllBytes(const std::filesystem::path& path, std::vector<unsigned char>& out) {
    return ReadWhole(path, out);
}

bool WriteAllTextAtomic(const std::filesystem::path& path, std::string_view text) {
    return WriteAllBytesAtomic(path, text.data(), text.size());
}

bool WriteAllBytesAtomic(const std::filesystem::path& path, const std::vector<unsigned char>& bytes) {
    return WriteAllBytesAtomic(path, bytes.data(), bytes.size());
}

bool WriteAllBytesAtomic(const std::filesystem::path& path, const void* data, size_t size) {
    if (path.empty() || !path.has_filename()) {
        LogFileError("writing", path, EINVAL);
        return false;
    }
    std::filesystem::path dir = path.parent_path();
    if (dir.empty()) dir = ".";
    // A unique name per process and call, so concurrent writers never share a temporary file.
    std::filesystem::path temp = path;
    temp += ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(gTempCounter.fetch_add(1));

    Fd fd(::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644));
    if (fd.Get() < 0) {
        LogFileError("writing", path, errno);
        return false;
    }
    // Takes errno as an argument before Close and unlink can change it. After a failed Close the
    // descriptor is already -1 and is not closed again.
    auto fail = [&](int err) {
        LogFileError("writing", path, err);
        if (fd.Get() >= 0) fd.Close();
        ::unlink(temp.c_str());
        return false;
    };
    if (!WriteAll(fd.Get(), static_cast<const char*>(data), size)) return fail(errno);
    // Flushed before the rename, so after a crash the target name does not point at content that
    // never reached the disk.
    if (::fsync(fd.Get()) != 0) return fail(errno);
    if (fd.Close() != 0) return fail(errno);
    if (::rename(temp.c_str(), path.c_str()) != 0) return fail(errno);
    // The new content is in place; a failed folder flush only weakens durability, so it is logged.
    SyncDirectory(dir);
    return true;
}

// A rename is recorded in the folder, so the folder needs its own flush to survive a power loss.
bool SyncDirectory(const std::filesystem::path& dir) {
    Fd fd(::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (fd.Get() < 0 || ::fsync(fd.Get()) != 0) {
        LogFileError("flushing folder", dir, errno);
        return false;
    }
    return true;
}

bool DeleteFile(const std::filesystem::path& path) {
    struct stat st {};
    // lstat looks at a link itself, so a link to a folder is deleted as a link. A missing file
    // counts as deleted, also when it vanishes before unlink.
    if (::lstat(path.c_str(), &st) != 0) {
        if (errno == ENOENT) return true;
        LogFileError("deleting", path, errno);
        return false;
    }
    if (S_ISDIR(st.st_mode)) {
        LogFileError("deleting", path, EISDIR);
        return false;
    }
    if (::unlink(path.c_str()) != 0 && errno != ENOENT) {
        LogFileError("deleting", path, errno);
        return false;
    }
    return true;
}

bool FileExists(const std::filesystem::path& path) {
    struct stat st {};
    // stat follows links, so a link to a regular file counts and a folder does not.
    return !path.empty() && ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool CreateDirectories(const std::filesystem::path& path) {
    if (path.empty()) {
        LogFileError("creating folder", path, EINVAL);
        return false;
    }
    std::error_code ec;
    std::filesystem::create_directories(path, ec);
    // Checked directly because create_directories also returns false for a folder that already
    // exists.
    if (std::filesystem::is_directory(path)) return true;
    LogFileError("creating folder", path, ec ? ec.value() : ENOTDIR);
    return false;
}

}  // namespace engine
