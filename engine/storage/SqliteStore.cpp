/*
 * Keeps a key-value table in memory and mirrors it to one SQLite file. The first use runs
 * EnsureOpen: Inspect judges the raw file, TryOpen connects and sets it up, and LoadAll fills
 * mValues (the live values) and mStored (what the file holds). Set, Erase and Clear change memory
 * and note the pending work in mDirty and mClearAll, which CommitLocked later hands to
 * WriteTransaction. Callers enter through methods that lock mMutex; the helpers behind them expect
 * it held and must not call those methods, as the mutex is not recursive. When the file cannot be
 * used, the store goes on in memory.
 */
#include "engine/storage/SqliteStore.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <ctime>

#include "engine/base/Log.h"
#include "engine/storage/DataFolder.h"
#include "engine/storage/Files.h"

namespace engine {
namespace {

// The value column has no declared type, so SQLite keeps each value in the storage class it was
// bound with; LoadAll compares that class with the kind.
constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS kv(key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value) WITHOUT ROWID";
// The mark in the file header that tells our stores from other programs' databases ("DIGR").
constexpr uint32_t kApplicationId = 0x44494752;
const std::string kMarkOurs = "PRAGMA application_id=" + std::to_string(kApplicationId);

// Extended codes carry the primary code in their low byte: SQLITE_CORRUPT_INDEX is 779, and 779 &
// 0xff is 11, SQLITE_CORRUPT.
bool IsCorruptCode(int rc) {
    int primary = rc & 0xff;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

bool IsBusyCode(int rc) {
    int primary = rc & 0xff;
    return primary == SQLITE_BUSY || primary == SQLITE_LOCKED;
}

// The connection only remembers the error of its latest call, so this must run before a ROLLBACK
// or a close. Without a connection the general text for the code is used.
std::string DbError(sqlite3* db, int rc) {
    std::string text = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
    text += " (code " + std::to_string(rc) + ")";
    return text;
}

std::string ErrnoText(int err) { return std::error_code(err, std::generic_category()).message(); }

// Finalizes a statement on every way out.
class Statement {
public:
    // When preparing fails, mStmt stays null, and finalizing null does nothing.
    Statement(sqlite3* db, const char* sql) { mRc = sqlite3_prepare_v2(db, sql, -1, &mStmt, nullptr); }
    ~Statement() { sqlite3_finalize(mStmt); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    int PrepareResult() const { return mRc; }
    sqlite3_stmt* Get() const { return mStmt; }

private:
    sqlite3_stmt* mStmt = nullptr;
    int mRc = SQLITE_OK;
};

int Exec(sqlite3* db, const char* sql) { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr); }

// The length comes from SQLite, not from a terminator, so text with embedded zero bytes survives.
// A NULL column gives an empty string.
std::string ColumnText(sqlite3_stmt* s, int column) {
    const unsigned char* text = sqlite3_column_text(s, column);
    return std::string(text ? reinterpret_cast<const char*>(text) : "", static_cast<size_t>(sqlite3_column_bytes(s, column)));
}

std::string Timestamp() {
    std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm tm{};
    gmtime_r(&now, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &tm);
    return buf;
}

// lstat does not follow links, so a link that leads nowhere still counts as existing and its name
// as taken.
bool PathExists(const std::filesystem::path& p) {
    struct stat st {};
    return ::lstat(p.c_str(), &st) == 0;
}

// True when `path` lies inside `folder` (both absolute and free of links).
bool IsInside(const std::filesystem::path& path, const std::filesystem::path& folder) {
    // The comparison goes by path components, not characters: "/data/game2/x" is not inside
    // "/data/game", because "game2" differs from "game". The folder itself does not count as
    // inside either.
    auto [f, p] = std::mismatch(folder.begin(), folder.end(), path.begin(), path.end());
    return f == folder.end() && p != path.end();
}

// Where a link leads, following every hop; empty when the chain does not end.
std::filesystem::path LinkTarget(std::filesystem::path p) {
    std::error_code ec;
    // The hop limit ends a cycle of links, which would otherwise be followed forever.
    for (int hops = 0; hops < 32; ++hops) {
        if (!std::filesystem::is_symlink(std::filesystem::symlink_status(p, ec))) {
            std::filesystem::path resolved = std::filesystem::weakly_canonical(p, ec);
            return ec ? std::filesystem::path() : resolved;
        }
        std::filesystem::path next = std::filesystem::read_symlink(p, ec);
        if (ec) return {};
        // A relative link counts from the folder that holds the link, not from the working
        // directory.
        p = next.is_absolute() ? next : p.parent_path() / next;
    }
    return {};
}

// The figures are shared by all stores and have their own lock. It is taken while a store's mMutex
// is held, so code under this lock must not call into a store.
std::mutex gStatsMutex;
StoreStats gStats;

// Adds the wall time of one write to the figures.
class WriteTimer {
public:
    WriteTimer() : mStarted(std::chrono::steady_clock::now()) {}
    ~WriteTimer() {
        std::lock_guard<std::mutex> lock(gStatsMutex);
        gStats.seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - mStarted).count();
    }
    WriteTimer(const WriteTimer&) = delete;
    WriteTimer& operator=(const WriteTimer&) = delete;

private:
    std::chrono::steady_clock::time_point mStarted;
};

void Count(int64_t commits, int64_t syncs) {
    std::lock_guard<std::mutex> lock(gStatsMutex);
    gStats.commits += commits;
    gStats.syncs += syncs;
}

}  // namespace

StoreStats SqliteStore::Stats() {
    std::lock_guard<std::mutex> lock(gStatsMutex);
    return gStats;
}

SqliteStore::SqliteStore(std::string fileName, std::string logName)
    : mFileName(std::move(fileName)), mLogName(std::move(logName)) {}

SqliteStore::~SqliteStore() { CloseDb(); }

// Leaves mState and the values alone; the caller decides what the store becomes. The cached
// statements belong to this connection, so they are finalized and set to null, which makes
// WriteTransaction prepare them again on the next one.
void SqliteStore::CloseDb() {
    for (sqlite3_stmt** stmt : {&mBegin, &mCommit, &mUpsert, &mErase}) {
        sqlite3_finalize(*stmt);
        *stmt = nullptr;
    }
    // A caller may still have a Statement alive here, as TryOpen does when the integrity check
    // fails. With close_v2 the connection then lingers until that statement is finalized.
    if (mDb) sqlite3_close_v2(mDb);
    mDb = nullptr;
    mWal = false;
}

// The state lasts until Reset, since EnsureOpen acts only on a closed store. The values in memory
// stay. With `log` false, mFailing stays false, so the first failed commit still gets its line in
// the log.
void SqliteStore::GoMemoryOnly(const std::string& problem, bool log) {
    CloseDb();
    mState = State::MemoryOnly;
    mProblem = problem;
    mFailing = log;  // commits fail from now on; this line has said why
    if (log)
        Debug::LogError(mLogName + ": cannot use the database: " + problem + "; values are kept in memory for this run");
}

// Looks at the file with plain system calls before SQLite opens it, so a foreign file is refused
// untouched. A missing or empty file is Fresh, one without a complete SQLite header is Damaged and
// may be moved aside, and whatever is Refused stays in place. For an acceptable header it also
// sets mMarkOurs, which CheckOwner and TryOpen rely on.
SqliteStore::Found SqliteStore::Inspect(std::string& reason) {
    const std::string shown = "'" + mPath.string() + "'";
    struct stat st {};
    if (::lstat(mPath.c_str(), &st) != 0) {
        if (errno == ENOENT) return Found::Fresh;
        reason = shown + " cannot be examined (" + ErrnoText(errno) + ")";
        return Found::Refused;
    }
    if (S_ISLNK(st.st_mode)) {
        std::error_code ec;
        const std::filesystem::path folder = std::filesystem::weakly_canonical(mPath.parent_path(), ec);
        const std::filesystem::path target = LinkTarget(mPath);
        if (ec || target.empty() || !IsInside(target, folder)) {
            std::filesystem::path shownTarget = std::filesystem::read_symlink(mPath, ec);
            reason = shown + " is a link to '" + shownTarget.string() + "', outside the data folder";
            return Found::Refused;
        }
        if (::stat(mPath.c_str(), &st) != 0) return Found::Fresh;  // a link inside the folder, to no file yet
    }
    if (!S_ISREG(st.st_mode)) {
        reason = shown + " is not a file";
        return Found::Refused;
    }
    const int fd = ::open(mPath.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        reason = shown + " cannot be read (" + ErrnoText(errno) + ")";
        return Found::Refused;
    }
    // An SQLite file begins with a header of 100 bytes.
    unsigned char header[100];
    ssize_t got = 0;
    // A read may return fewer bytes than asked for or be interrupted by a signal, so it repeats
    // until the header is full or the file ends.
    while (got < static_cast<ssize_t>(sizeof header)) {
        ssize_t n = ::read(fd, header + got, sizeof header - static_cast<size_t>(got));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            // The text is built before the close, which may overwrite errno.
            reason = shown + " cannot be read (" + ErrnoText(errno) + ")";
            ::close(fd);
            return Found::Refused;
        }
        if (n == 0) break;
        got += n;
    }
    ::close(fd);
    if (got == 0) return Found::Fresh;
    // The 16 bytes compared are the 15 characters and the terminating zero, which is part of the
    // signature. A file of 1 to 99 bytes also ends here.
    if (got < static_cast<ssize_t>(sizeof header) || std::memcmp(header, "SQLite format 3", 16) != 0) {
        reason = "it is not a database";
        return Found::Damaged;
    }
    // The application id is stored big-endian at offset 68: the bytes 44 49 47 52 (hex) give
    // 0x44494752.
    const uint32_t id = (uint32_t{header[68]} << 24) | (uint32_t{header[69]} << 16) | (uint32_t{header[70]} << 8) |
                        uint32_t{header[71]};
    if (id != kApplicationId && id != 0) {
        reason = shown + " holds another program's database";
        return Found::Refused;
    }
    mMarkOurs = id == 0;  // unmarked: written before stores were marked, or someone else's (CheckOwner tells)
    return Found::Ours;
}

// Other tables matter only in an unmarked file: one with nothing but kv, or with no tables at all,
// is accepted, and one with further entries is refused. A file that carries our mark passes
// whatever else it holds. Damage or another program's lock can also show here, as the schema has
// to be read.
SqliteStore::Found SqliteStore::CheckOwner(std::string& reason) {
    Statement tables(mDb, "SELECT type, name FROM sqlite_master");
    int rc = tables.PrepareResult();
    std::vector<std::string> others;
    if (rc == SQLITE_OK) {
        while ((rc = sqlite3_step(tables.Get())) == SQLITE_ROW) {
            const std::string type = ColumnText(tables.Get(), 0), name = ColumnText(tables.Get(), 1);
            if (type != "table" || name != "kv") others.push_back(name);
        }
        if (rc == SQLITE_DONE) rc = SQLITE_OK;
    }
    if (rc != SQLITE_OK) {
        reason = DbError(mDb, rc);
        if (IsCorruptCode(rc)) return Found::Damaged;
        if (IsBusyCode(rc)) reason = "'" + mPath.string() + "' is in use by another program (" + reason + ")";
        return Found::Failed;
    }
    if (mMarkOurs && !others.empty()) {
        reason = "'" + mPath.string() + "' holds another program's database (tables";
        // At most five names are listed, to keep the message short.
        for (size_t i = 0; i < others.size() && i < 5; ++i) reason += (i ? ", " : " ") + others[i];
        reason += ")";
        return Found::Refused;
    }
    return Found::Ours;
}

// On Ours the connection is open and the values are loaded; on any other result the connection is
// closed again and `reason` is set. `create` allows a missing file to be made.
SqliteStore::Found SqliteStore::TryOpen(bool create, std::string& reason) {
    CloseDb();
    mSetUp = false;
    // Must be asked before the open, which may create the file.
    const bool existed = PathExists(mPath);
    // SQLite's own locking of the connection is left out because mMutex already lets one thread in
    // at a time. A write-protected file is opened for reading only instead of failing.
    int rc = sqlite3_open_v2(mPath.c_str(), &mDb,
                             SQLITE_OPEN_READWRITE | (create ? SQLITE_OPEN_CREATE : 0) | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc != SQLITE_OK) {
        // A failed open usually still returns a connection; it holds the error text and has to be
        // closed.
        reason = DbError(mDb, rc);
        CloseDb();
        return IsCorruptCode(rc) ? Found::Damaged : Found::Failed;
    }
    sqlite3_extended_result_codes(mDb, 1);
    sqlite3_busy_timeout(mDb, 2000);
    auto fail = [&](int code) {
        reason = DbError(mDb, code);
        if (IsBusyCode(code)) reason = "'" + mPath.string() + "' is in use by another program (" + reason + ")";
        CloseDb();
        return IsCorruptCode(code) ? Found::Damaged : Found::Failed;
    };
    // Held by this process alone: the log then needs no shared-memory file, which a full disk could not
    // make, and no other process reads a half-played state.
    if ((rc = Exec(mDb, "PRAGMA locking_mode=EXCLUSIVE")) != SQLITE_OK) return fail(rc);
    Found owner = CheckOwner(reason);
    if (owner != Found::Ours) {
        CloseDb();
        return owner;
    }
    {
        // Reports a single row "ok", or else the problems found, of which the first is enough. The
        // block finalizes the statement before the setup below, because a read still in progress
        // would block the switch to WAL.
        Statement check(mDb, "PRAGMA quick_check");
        if (check.PrepareResult() != SQLITE_OK) return fail(check.PrepareResult());
        rc = sqlite3_step(check.Get());
        if (rc != SQLITE_ROW) return fail(rc);
        const std::string verdict = ColumnText(check.Get(), 0);
        if (verdict != "ok") {
            reason = "integrity check: " + verdict;
            CloseDb();
            return Found::Damaged;
        }
    }
    const bool writable = sqlite3_db_readonly(mDb, "main") == 0;
    // A new file holds nothing to lose: it is made without waiting for the disk, with small pages, since a
    // store holds a handful of values and every commit writes a page to the log.
    if (!existed || create) {
        Exec(mDb, "PRAGMA synchronous=OFF");
        // The page size can be chosen only before the first page is written, so this comes ahead
        // of the transaction that makes the table.
        Exec(mDb, "PRAGMA page_size=512");
    }
    if (writable) {
        // Marked and given its table in one rollback transaction before the log takes over, so the mark
        // sits in the file itself from the first run on. On a full disk this fails, and so will commits.
        if (Exec(mDb, "BEGIN IMMEDIATE") == SQLITE_OK) {
            // If a step fails, mSetUp stays false, which tells WriteTransaction to do the mark and
            // the table itself.
            bool ok = (!mMarkOurs || Exec(mDb, kMarkOurs.c_str()) == SQLITE_OK) && Exec(mDb, kSchema) == SQLITE_OK;
            if (ok && Exec(mDb, "COMMIT") == SQLITE_OK) {
                mMarkOurs = false;
                mSetUp = true;
            } else if (!sqlite3_get_autocommit(mDb)) {
                // Some errors, a full disk among them, can make SQLite roll back by itself; a
                // second ROLLBACK would then be an error, hence the test for an open transaction.
                Exec(mDb, "ROLLBACK");
            }
        }
        Statement mode(mDb, "PRAGMA journal_mode=WAL");
        mWal = mode.PrepareResult() == SQLITE_OK && sqlite3_step(mode.Get()) == SQLITE_ROW &&
               ColumnText(mode.Get(), 0) == "wal";
    }
    // In the log, a commit that returns has reached the operating system (it survives the process being
    // killed) and the disk is synced at checkpoints; without it every commit is synced.
    if ((rc = Exec(mDb, mWal ? "PRAGMA synchronous=NORMAL" : "PRAGMA synchronous=FULL")) != SQLITE_OK) return fail(rc);
    if (mWal) {
        // The log is folded into the file (which syncs the disk) when it reaches about 4 MB.
        int pageSize = 4096;
        Statement size(mDb, "PRAGMA page_size");
        if (size.PrepareResult() == SQLITE_OK && sqlite3_step(size.Get()) == SQLITE_ROW)
            pageSize = std::max(512, sqlite3_column_int(size.Get(), 0));
        // The limit is counted in pages: with 512-byte pages 4194304 / 512 gives 8192. With
        // 8192-byte pages the quotient is 512 and the minimum of 1000 applies, so the log may then
        // grow to about 8 MB.
        sqlite3_wal_autocheckpoint(mDb, std::max(1000, (4 << 20) / pageSize));
    }
    // A failed load counts as Refused and not as Damaged, so EnsureOpen leaves the file where it
    // is.
    if (!LoadAll(reason)) {
        CloseDb();
        return Found::Refused;
    }
    if (!existed) SyncDirectory(mPath.parent_path());
    return Found::Ours;
}

bool SqliteStore::LoadAll(std::string& reason) {
    // The rows are collected in a local map, so a read that breaks off halfway leaves mValues and
    // mStored as they were.
    std::map<std::string, StoreValue, std::less<>> values;
    Statement select(mDb, "SELECT key, kind, value FROM kv");
    int rc = select.PrepareResult();
    if (rc != SQLITE_OK) {
        // The query can fail because kv is absent or because its columns differ. Only an absent
        // table in a read-only file is accepted, as an empty store.
        bool hasTable = false;
        Statement find(mDb, "SELECT 1 FROM sqlite_master WHERE type='table' AND name='kv'");
        if (find.PrepareResult() == SQLITE_OK) hasTable = sqlite3_step(find.Get()) == SQLITE_ROW;
        if (!hasTable && sqlite3_db_readonly(mDb, "main") == 1) {
            mValues.clear();  // a read-only file that never held a value
            mStored.clear();
            return true;
        }
        // Our table's name with another shape: not a store of ours.
        reason = "'" + mPath.string() + "' holds another program's database (" + DbError(mDb, rc) + ")";
        return false;
    }
    while ((rc = sqlite3_step(select.Get())) == SQLITE_ROW) {
        sqlite3_stmt* s = select.Get();
        std::string key = ColumnText(s, 0);
        int64_t kind = sqlite3_column_int64(s, 1);
        int type = sqlite3_column_type(s, 2);
        StoreValue v;
        bool ok = true;
        // Both columns must agree: the kind says what was saved, the storage class what is really
        // there. Int and Bool share int64_t; the range of a Bool is left to the reader.
        if ((kind == static_cast<int>(StoreKind::Int) || kind == static_cast<int>(StoreKind::Bool)) &&
            type == SQLITE_INTEGER) {
            v.kind = static_cast<StoreKind>(kind);
            v.data = static_cast<int64_t>(sqlite3_column_int64(s, 2));
        } else if (kind == static_cast<int>(StoreKind::Float) && (type == SQLITE_FLOAT || type == SQLITE_INTEGER)) {
            v.kind = StoreKind::Float;
            // A float row may hold an SQLite integer, so a 3 reads as 3.0.
            v.data = sqlite3_column_double(s, 2);
        } else if (kind == static_cast<int>(StoreKind::String) && type == SQLITE_TEXT) {
            v.kind = StoreKind::String;
            v.data = ColumnText(s, 2);
        } else {
            // The row is skipped in memory only. It stays in the file until its key is set again
            // or everything is cleared; Erase does not reach it, since the key is not in mValues.
            ok = false;
        }
        if (ok)
            values[key] = std::move(v);
        else
            Debug::LogWarning(mLogName + ": ignored the stored value of key '" + key + "' (unknown kind)");
    }
    if (rc != SQLITE_DONE) {
        reason = DbError(mDb, rc);
        return false;
    }
    mStored = values;
    mValues = std::move(values);
    return true;
}

// The connection must be closed first, or SQLite would go on using the files under their new
// names.
bool SqliteStore::MoveAside(std::filesystem::path& movedTo, std::string& error) {
    std::string base = mPath.string() + ".corrupt-" + Timestamp();
    std::filesystem::path target = base;
    // Renaming onto an existing file would replace it, so an occupied name gets "-1", then "-2"
    // and so on.
    for (int n = 1; PathExists(target); ++n) target = base + "-" + std::to_string(n);
    if (::rename(mPath.c_str(), target.c_str()) != 0) {
        error = ErrnoText(errno);
        return false;
    }
    // A journal or log left beside the broken file must not be played into the fresh one.
    for (const char* suffix : {"-journal", "-wal", "-shm"}) {
        std::filesystem::path side = mPath.string() + suffix;
        if (PathExists(side)) {
            // A side file takes the new database name plus its suffix, so SQLite still finds the
            // log beside the file it belongs to.
            std::filesystem::path sideTarget = target.string() + suffix;
            if (::rename(side.c_str(), sideTarget.c_str()) != 0) ::unlink(side.c_str());
        }
    }
    SyncDirectory(mPath.parent_path());
    movedTo = target;
    return true;
}

// Acts once per life of the store: each path ends in Open or MemoryOnly, so a failed open is not
// tried again until Reset.
void SqliteStore::EnsureOpen() {
    if (mState != State::Closed) return;
    std::filesystem::path folder = DataFolder::Path();
    mPath = folder / mFileName;
    mProblem.clear();
    std::error_code ec;
    if (!std::filesystem::is_directory(folder, ec)) {
        GoMemoryOnly("the data folder '" + folder.string() + "' is missing");
        return;
    }
    std::string reason;
    Found found = Inspect(reason);
    if (found == Found::Fresh || found == Found::Ours) found = TryOpen(found == Found::Fresh, reason);
    if (found == Found::Damaged) {
        CloseDb();
        std::filesystem::path movedTo;
        std::string error;
        if (!MoveAside(movedTo, error)) {
            GoMemoryOnly("'" + mPath.string() + "' is damaged (" + reason + ") and cannot be moved aside: " + error);
            return;
        }
        Debug::LogError(mLogName + ": the database '" + mPath.string() + "' is damaged (" + reason +
                        "); moved it aside to '" + movedTo.string() + "' and started a fresh one");
        mValues.clear();
        mStored.clear();
        // The damaged file was ours or unreadable, and the new one carries no mark yet, so TryOpen
        // has to write it.
        mMarkOurs = true;
        // One replacement is tried. If the fresh file comes out damaged too, the store goes to
        // memory instead of moving files in a loop.
        found = TryOpen(true, reason);
    }
    if (found != Found::Ours) {
        if (found == Found::Refused) reason += "; it was left as it is";
        GoMemoryOnly(found == Found::Damaged ? "'" + mPath.string() + "' is damaged (" + reason + ")" : reason);
        return;
    }
    if (sqlite3_db_readonly(mDb, "main") == 1) {
        // The values read from it stay in use; every commit fails and says so.
        GoMemoryOnly("'" + mPath.string() + "' is read-only", false);
        // Reading works, so Open reports no problem. The empty text also makes CommitLocked give
        // "it is read-only" as its reason.
        mProblem.clear();
        return;
    }
    mState = State::Open;
}

bool SqliteStore::Open(std::string& problem) {
    std::lock_guard<std::mutex> lock(mMutex);
    EnsureOpen();
    problem = mProblem;
    return mProblem.empty();
}

// Writes all pending changes or none. On failure mDirty and mClearAll stay as they are, so the
// next commit repeats the whole batch; on success they are emptied and mStored catches up. Needs
// an open connection.
bool SqliteStore::WriteTransaction(std::string& reason, int& code) {
    auto fail = [&](int rc) {
        code = rc;
        reason = DbError(mDb, rc);
        if (!sqlite3_get_autocommit(mDb)) Exec(mDb, "ROLLBACK");
        return false;
    };
    // The statements of a commit are prepared once per open file: a commit runs every frame.
    auto prepare = [&](sqlite3_stmt*& stmt, const char* sql) {
        return stmt != nullptr ? SQLITE_OK : sqlite3_prepare_v3(mDb, sql, -1, SQLITE_PREPARE_PERSISTENT, &stmt, nullptr);
    };
    auto run = [](sqlite3_stmt* stmt) {
        // The reset ends the statement and readies it for the next commit. The result is taken
        // from the step, which already gives the exact error code.
        int rc = sqlite3_step(stmt);
        sqlite3_reset(stmt);
        return rc == SQLITE_DONE ? SQLITE_OK : rc;
    };
    // A single write is a transaction of its own (most frames change one value): no BEGIN and COMMIT.
    const bool single = mSetUp && !mClearAll && mDirty.size() == 1;
    // A clear followed by one set is two statements, and a file not yet set up needs the table as
    // well, so neither counts as single: without BEGIN a crash could keep just a part.
    int rc = SQLITE_OK;
    if (!single && ((rc = prepare(mBegin, "BEGIN IMMEDIATE")) != SQLITE_OK || (rc = run(mBegin)) != SQLITE_OK))
        return fail(rc);
    if (!mSetUp) {
        // The file could not be set up when it was opened (a full disk, say): now it can.
        if (mMarkOurs && (rc = Exec(mDb, kMarkOurs.c_str())) != SQLITE_OK) return fail(rc);
        if ((rc = Exec(mDb, kSchema)) != SQLITE_OK) return fail(rc);
    }
    // Has to come before the loop: Clear emptied mDirty, so the keys in it were changed afterwards
    // and must outlast the delete.
    if (mClearAll && (rc = Exec(mDb, "DELETE FROM kv")) != SQLITE_OK) return fail(rc);
    if ((rc = prepare(mUpsert, "INSERT OR REPLACE INTO kv(key, kind, value) VALUES(?1, ?2, ?3)")) != SQLITE_OK)
        return fail(rc);
    if ((rc = prepare(mErase, "DELETE FROM kv WHERE key = ?1")) != SQLITE_OK) return fail(rc);
    for (const std::string& key : mDirty) {
        auto it = mValues.find(key);
        // A pending key without a value in mValues was erased.
        sqlite3_stmt* s = it != mValues.end() ? mUpsert : mErase;
        sqlite3_reset(s);
        // The statements outlive a commit, and their old bindings point into strings that may be
        // gone by now.
        sqlite3_clear_bindings(s);
        // SQLITE_STATIC makes SQLite read the string in place. That works because neither mDirty
        // nor mValues changes before the step is done.
        sqlite3_bind_text(s, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
        if (it != mValues.end()) {
            const StoreValue& v = it->second;
            sqlite3_bind_int(s, 2, static_cast<int>(v.kind));
            if (const auto* i = std::get_if<int64_t>(&v.data))
                sqlite3_bind_int64(s, 3, *i);
            else if (const auto* d = std::get_if<double>(&v.data))
                sqlite3_bind_double(s, 3, *d);
            else {
                const std::string& text = std::get<std::string>(v.data);
                sqlite3_bind_text(s, 3, text.data(), static_cast<int>(text.size()), SQLITE_STATIC);
            }
        }
        rc = sqlite3_step(s);
        sqlite3_reset(s);
        if (rc != SQLITE_DONE) return fail(rc);
    }
    if (!single && ((rc = prepare(mCommit, "COMMIT")) != SQLITE_OK || (rc = run(mCommit)) != SQLITE_OK))
        return fail(rc);
    // From here on the transaction is in the file, so the memory side may follow. Doing this
    // earlier would lose track of changes that a rollback had undone.
    mMarkOurs = false;
    mSetUp = true;
    if (mClearAll) mStored.clear();
    for (const std::string& key : mDirty) {
        auto it = mValues.find(key);
        if (it != mValues.end())
            mStored[key] = it->second;
        else
            mStored.erase(key);
    }
    ClearDirty();
    mClearAll = false;
    return true;
}

// Runs at every set, so set nodes from earlier commits are used again, along with the buffers of
// their strings, instead of allocating new ones.
void SqliteStore::MarkDirty(std::string_view key) {
    if (mDirty.find(key) != mDirty.end()) return;
    if (mSpareDirty.empty()) {
        mDirty.emplace(key);
        return;
    }
    auto node = std::move(mSpareDirty.back());
    mSpareDirty.pop_back();
    // The key can be changed only while the node is outside the set, whose order depends on it.
    node.value().assign(key);
    mDirty.insert(std::move(node));
}

// Moves the nodes to the spare list instead of freeing them; the two together hold as many nodes
// as the largest batch so far needed.
void SqliteStore::ClearDirty() {
    while (!mDirty.empty()) mSpareDirty.push_back(mDirty.extract(mDirty.begin()));
}

bool SqliteStore::SyncLog(std::string& reason) {
    // The log holds every commit so far; syncing it makes them all durable (the log is copied into the
    // file later, at checkpoints, which sync on their own).
    sqlite3_file* log = nullptr;
    // In WAL mode this hands out SQLite's own file object for the log, so the sync goes through
    // the same file layer as the writes.
    int rc = sqlite3_file_control(mDb, "main", SQLITE_FCNTL_JOURNAL_POINTER, &log);
    if (rc != SQLITE_OK || log == nullptr || log->pMethods == nullptr) return true;  // no log open: nothing to sync
    rc = log->pMethods->xSync(log, SQLITE_SYNC_NORMAL);
    if (rc != SQLITE_OK) {
        // The sync bypassed the connection, which knows nothing of the error, so the text comes
        // from the code alone.
        reason = DbError(nullptr, rc);
        return false;
    }
    return true;
}

// Logs the first failure of a series; CommitLocked clears mFailing when a write works again, and
// the next failure is then logged anew.
void SqliteStore::ReportFailure(const std::string& reason) {
    if (mFailing) return;
    mFailing = true;
    Debug::LogError(mLogName + ": saving to '" + mPath.string() + "' failed (" + reason + "); the changes stay pending");
}

// Writes the pending changes and, in Durable mode, also syncs the log. A Durable call after a
// Quick one has work to do even with nothing pending, because mUnsynced remembers the commits not
// yet synced.
bool SqliteStore::CommitLocked(CommitMode mode) {
    const bool pending = !mDirty.empty() || mClearAll;
    // Nothing to write: do not open (or create) anything, as at an exit after a reset.
    if (!pending && !(mode == CommitMode::Durable && mUnsynced)) return mState != State::MemoryOnly;
    EnsureOpen();
    if (mState != State::Open) {
        ReportFailure(mProblem.empty() ? "it is read-only" : mProblem);
        return false;
    }
    WriteTimer timer;
    // A quick commit runs at the end of a frame and gives up at once on a locked database; its
    // changes stay pending for the next one. A durable commit waits up to two seconds.
    sqlite3_busy_timeout(mDb, mode == CommitMode::Durable ? 2000 : 0);
    std::string reason;
    if (pending) {
        int code = SQLITE_OK;
        bool written = WriteTransaction(reason, code);
        if (!written && IsCorruptCode(code)) {
            // The file broke under us: keep it aside and write everything we hold into a fresh one.
            CloseDb();
            std::filesystem::path movedTo;
            std::string error;
            if (!MoveAside(movedTo, error)) {
                GoMemoryOnly("'" + mPath.string() + "' became damaged (" + reason + ") and cannot be moved aside: " + error);
                return false;
            }
            Debug::LogError(mLogName + ": the database '" + mPath.string() + "' became damaged (" + reason +
                            "); moved it aside to '" + movedTo.string() + "' and wrote a fresh one");
            mMarkOurs = true;
            mStored.clear();
            if (TryOpen(true, reason) != Found::Ours) {
                GoMemoryOnly(reason);
                return false;
            }
            for (const auto& [key, value] : mValues) MarkDirty(key);
            mClearAll = true;
            written = WriteTransaction(reason, code);
        }
        if (!written) {
            ReportFailure(reason);
            return false;
        }
        // Without the log, synchronous=FULL has already synced this commit, so it counts as a sync
        // and leaves mUnsynced false.
        Count(1, mWal ? 0 : 1);
        mUnsynced = mWal;
    }
    if (mode == CommitMode::Durable && mUnsynced) {
        if (!SyncLog(reason)) {
            // mUnsynced stays true, so the next durable commit tries the sync again even if no
            // value has changed.
            ReportFailure(reason);
            return false;
        }
        Count(0, 1);
        mUnsynced = false;
    }
    if (mFailing) {
        mFailing = false;
        Debug::Log(mLogName + ": saving to '" + mPath.string() + "' works again");
    }
    return true;
}

bool SqliteStore::Commit(CommitMode mode) {
    std::lock_guard<std::mutex> lock(mMutex);
    return CommitLocked(mode);
}

// Returns a copy made under the lock, so it stays valid when another thread changes or erases the
// key.
std::optional<StoreValue> SqliteStore::Get(std::string_view key) {
    std::lock_guard<std::mutex> lock(mMutex);
    EnsureOpen();
    auto it = mValues.find(key);
    if (it == mValues.end()) return std::nullopt;
    return it->second;
}

bool SqliteStore::Has(std::string_view key) {
    std::lock_guard<std::mutex> lock(mMutex);
    EnsureOpen();
    return mValues.find(key) != mValues.end();
}

// Marks the key even when the new value equals the old one, so that is written again too. In
// memory-only state the value is still kept and readable.
void SqliteStore::Set(std::string_view key, StoreValue value) {
    std::lock_guard<std::mutex> lock(mMutex);
    EnsureOpen();
    if (auto it = mValues.find(key); it != mValues.end())
        it->second = std::move(value);
    else
        mValues.emplace(std::string(key), std::move(value));
    MarkDirty(key);
}

void SqliteStore::Erase(std::string_view key) {
    std::lock_guard<std::mutex> lock(mMutex);
    EnsureOpen();
    auto it = mValues.find(key);
    if (it == mValues.end()) return;
    // Comes before the erase, because it->first is part of the entry about to be destroyed.
    MarkDirty(it->first);
    mValues.erase(it);
}

// The delete of all rows covers every earlier change, so the old marks are dropped. It stays
// pending even for an empty store.
void SqliteStore::Clear() {
    std::lock_guard<std::mutex> lock(mMutex);
    EnsureOpen();
    mValues.clear();
    ClearDirty();
    mClearAll = true;
}

// Does not open the store, so asking every frame creates no file.
bool SqliteStore::HasPendingChanges() {
    std::lock_guard<std::mutex> lock(mMutex);
    return !mDirty.empty() || mClearAll;
}

// After a clear the stored keys count as pending too. With a=1 and b=2 in the file, a clear and
// then a=3 give a with value 3 and stored 1, and b with no value and stored 2. A new key set and
// erased before a commit appears with neither.
std::vector<PendingChange> SqliteStore::PendingChanges() {
    std::lock_guard<std::mutex> lock(mMutex);
    std::set<std::string, std::less<>> keys = mDirty;
    if (mClearAll)
        for (const auto& [key, value] : mStored) keys.insert(key);
    std::vector<PendingChange> out;
    for (const std::string& key : keys) {
        PendingChange change{key, std::nullopt, std::nullopt};
        if (auto it = mValues.find(key); it != mValues.end()) change.value = it->second;
        if (auto it = mStored.find(key); it != mStored.end()) change.stored = it->second;
        out.push_back(std::move(change));
    }
    return out;
}

// Reports what is known so far without opening anything: a store not used yet is not failing.
bool SqliteStore::Failing() {
    std::lock_guard<std::mutex> lock(mMutex);
    return mFailing || mState == State::MemoryOnly;
}

bool SqliteStore::InMemoryOnly() {
    std::lock_guard<std::mutex> lock(mMutex);
    EnsureOpen();
    return mState == State::MemoryOnly;
}

// Drops pending changes without writing them, so a caller who wants them kept must commit first.
// Closed is the state that makes the next use look up the data folder and read the file again.
void SqliteStore::Reset() {
    std::lock_guard<std::mutex> lock(mMutex);
    CloseDb();
    mState = State::Closed;
    mProblem.clear();
    mPath.clear();
    mValues.clear();
    mStored.clear();
    ClearDirty();
    mClearAll = false;
    mUnsynced = false;
    mMarkOurs = false;
    mSetUp = false;
    mFailing = false;
}

// Empty until the first use has opened the store, and again after Reset.
std::filesystem::path SqliteStore::FilePath() {
    std::lock_guard<std::mutex> lock(mMutex);
    return mPath;
}

}  // namespace engine
