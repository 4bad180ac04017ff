// Loaded into the program by tests (LD_PRELOAD) to stand for a disk that fails late: syncing a store's
// write-ahead log fails with EIO once the log holds more than 16 KB (a level's saves), while the syncs
// made when the log is new still pass.
#include <dlfcn.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

extern "C" int fdatasync(int fd) {
    char link[64];
    char path[4096];
    std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    const ssize_t n = ::readlink(link, path, sizeof path - 1);
    struct stat st {};
    if (n > 4 && std::strncmp(path + n - 4, "-wal", 4) == 0 && ::fstat(fd, &st) == 0 && st.st_size > 16384) {
        errno = EIO;
        return -1;
    }
    using Sync = int (*)(int);
    auto real = reinterpret_cast<Sync>(::dlsym(RTLD_NEXT, "fdatasync"));
    return real != nullptr ? real(fd) : 0;
}
