#include "engine/storage/SqliteStore.h"

#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <ctime>

#include "engine/base/Log.h"
#include "engine/storage/DataFolder.h"
#include "engine/storage/Files.h"

namespace engine {
namespace {

constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS kv(key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value) WITHOUT ROWID";

bool IsCorruptCode(int rc) {
    int primary = rc & 0xff;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

std::string DbError(sqlite3* db, int rc) {
    std::string text = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
    text += " (code " + std::to_string(rc) + ")";
    return text;
}

// Finalizes a statement on every way out.
class Statement {
public:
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

std::string Timestamp() {
    std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm tm{};
    gmtime_r(&now, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &tm);
    return buf;
}

bool PathExists(const std::filesystem::path& p) {
    struct stat st {};
    return ::lstat(p.c_str(), &st) == 0;
}

std::mutex gStatsMutex;
StoreStats gStats;

}  // namespace

StoreStats SqliteStore::Stats() {
    std::lock_guard<std::mutex> lock(gStatsMutex);
    return gStats;
}

SqliteStore::SqliteStore(std::string fileName, std::string logName)
    : mFileName(std::move(fileName)), mLogName(std::move(logName)) {}

SqliteStore::~SqliteStore() { CloseDb(); }

void SqliteStore::CloseDb() {
    if (mDb) sqlite3_close_v2(mDb);
    mDb = nullptr;
}

void SqliteStore::GoMemoryOnly(const std::string& reason) {
    CloseDb();
    mState = State::MemoryOnly;
    Debug::LogError(mLogName + ": cannot use the database '" + mPath.string() + "' (" + reason +
                    "); values are kept in memory for this run");
}

SqliteStore::OpenResult SqliteStore::TryOpen(const std::filesystem::path& path, bool load, std::string& reason) {
    CloseDb();
    bool existed = PathExists(path);
    int rc = sqlite3_open_v2(path.c_str(), &mDb, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                             nullptr);
    if (rc != SQLITE_OK) {
        reason = DbError(mDb, rc);
        CloseDb();
        // A file that is there but is no readable regular file (a folder, no access) is unusable as it
        // stands; other failures (say too many open files) say nothing about the file.
        struct stat st {};
        bool readableFile = ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && ::access(path.c_str(), R_OK) == 0;
        return existed && (!readableFile || IsCorruptCode(rc)) ? OpenResult::Corrupt : OpenResult::Failed;
    }
    sqlite3_extended_result_codes(mDb, 1);
    sqlite3_busy_timeout(mDb, 2000);

    auto fail = [&](int code, bool schemaStage) {
        reason = DbError(mDb, code);
        CloseDb();
        // Past the pragmas, an error on our own table means the file is not ours or is damaged.
        bool corrupt = IsCorruptCode(code) || (schemaStage && (code & 0xff) == SQLITE_ERROR);
        return corrupt ? OpenResult::Corrupt : OpenResult::Failed;
    };
    if ((rc = Exec(mDb, "PRAGMA journal_mode=DELETE")) != SQLITE_OK) return fail(rc, false);
    if ((rc = Exec(mDb, "PRAGMA synchronous=FULL")) != SQLITE_OK) return fail(rc, false);
    {
        Statement check(mDb, "PRAGMA quick_check");
        if (check.PrepareResult() != SQLITE_OK) return fail(check.PrepareResult(), false);
        rc = sqlite3_step(check.Get());
        if (rc != SQLITE_ROW) return fail(rc, false);
        const unsigned char* verdict = sqlite3_column_text(check.Get(), 0);
        if (!verdict || std::string_view(reinterpret_cast<const char*>(verdict)) != "ok") {
            reason = std::string("integrity check: ") + (verdict ? reinterpret_cast<const char*>(verdict) : "?");
            CloseDb();
            return OpenResult::Corrupt;
        }
    }
    if ((rc = Exec(mDb, kSchema)) != SQLITE_OK) return fail(rc, true);
    if (load) {
        OpenResult failure = OpenResult::Ok;
        if (!LoadAll(reason, failure)) {
            CloseDb();
            return failure;
        }
    }
    return OpenResult::Ok;
}

bool SqliteStore::LoadAll(std::string& reason, OpenResult& failure) {
    Statement select(mDb, "SELECT key, kind, value FROM kv");
    int rc = select.PrepareResult();
    if (rc != SQLITE_OK) {
        reason = DbError(mDb, rc);
        failure = OpenResult::Corrupt;  // our table has another shape: not our file
        return false;
    }
    std::map<std::string, StoreValue, std::less<>> values;
    while ((rc = sqlite3_step(select.Get())) == SQLITE_ROW) {
        sqlite3_stmt* s = select.Get();
        const unsigned char* keyText = sqlite3_column_text(s, 0);
        std::string key(keyText ? reinterpret_cast<const char*>(keyText) : "",
                        static_cast<size_t>(sqlite3_column_bytes(s, 0)));
        int64_t kind = sqlite3_column_int64(s, 1);
        int type = sqlite3_column_type(s, 2);
        StoreValue v;
        bool ok = true;
        if ((kind == static_cast<int>(StoreKind::Int) || kind == static_cast<int>(StoreKind::Bool)) &&
            type == SQLITE_INTEGER) {
            v.kind = static_cast<StoreKind>(kind);
            v.data = static_cast<int64_t>(sqlite3_column_int64(s, 2));
        } else if (kind == static_cast<int>(StoreKind::Float) && (type == SQLITE_FLOAT || type == SQLITE_INTEGER)) {
            v.kind = StoreKind::Float;
            v.data = sqlite3_column_double(s, 2);
        } else if (kind == static_cast<int>(StoreKind::String) && type == SQLITE_TEXT) {
            v.kind = StoreKind::String;
            const unsigned char* text = sqlite3_column_text(s, 2);
            v.data = std::string(text ? reinterpret_cast<const char*>(text) : "",
                                 static_cast<size_t>(sqlite3_column_bytes(s, 2)));
        } else {
            ok = false;
        }
        if (ok)
            values[key] = std::move(v);
        else
            Debug::LogWarning(mLogName + ": ignored the stored value of key '" + key + "' (unknown kind)");
    }
    if (rc != SQLITE_DONE) {
        reason = DbError(mDb, rc);
        failure = IsCorruptCode(rc) ? OpenResult::Corrupt : OpenResult::Failed;
        return false;
    }
    mValues = std::move(values);
    return true;
}

bool SqliteStore::MoveAside(const std::filesystem::path& path, std::filesystem::path& movedTo, std::string& error) {
    std::string base = path.string() + ".corrupt-" + Timestamp();
    std::filesystem::path target = base;
    for (int n = 1; PathExists(target); ++n) target = base + "-" + std::to_string(n);
    if (::rename(path.c_str(), target.c_str()) != 0) {
        error = std::error_code(errno, std::generic_category()).message();
        return false;
    }
    // A journal left beside the broken file must not be played into the fresh one.
    for (const char* suffix : {"-journal", "-wal", "-shm"}) {
        std::filesystem::path side = path.string() + suffix;
        if (PathExists(side)) {
            std::filesystem::path sideTarget = target.string() + suffix;
            if (::rename(side.c_str(), sideTarget.c_str()) != 0) ::unlink(side.c_str());
        }
    }
    SyncDirectory(path.parent_path());
    movedTo = target;
    return true;
}

void SqliteStore::EnsureOpen() {
    if (mState != State::Closed) return;
    std::filesystem::path folder = DataFolder::Path();
    mPath = folder / mFileName;
    std::error_code ec;
    if (!std::filesystem::is_directory(folder, ec)) {
        GoMemoryOnly("the data folder is missing");
        return;
    }
    std::string reason;
    OpenResult result = TryOpen(mPath, true, reason);
    if (result == OpenResult::Corrupt) {
        std::filesystem::path movedTo;
        std::string error;
        if (!MoveAside(mPath, movedTo, error)) {
            GoMemoryOnly("it is corrupt or unreadable (" + reason + ") and cannot be moved aside: " + error);
            return;
        }
        Debug::LogError(mLogName + ": the database '" + mPath.string() + "' is corrupt or unreadable (" + reason +
                        "); moved it aside to '" + movedTo.string() + "' and started a fresh one");
        mValues.clear();
        result = TryOpen(mPath, true, reason);
    }
    if (result != OpenResult::Ok) {
        GoMemoryOnly(reason);
        return;
    }
    if (sqlite3_db_readonly(mDb, "main") == 1) {
        GoMemoryOnly("the file is read-only");  // the values read from it stay in use
        return;
    }
    mState = State::Open;
}

bool SqliteStore::WriteTransaction(std::string& reason, int& code) {
    auto fail = [&](int rc) {
        code = rc;
        reason = DbError(mDb, rc);
        if (!sqlite3_get_autocommit(mDb)) Exec(mDb, "ROLLBACK");
        return false;
    };
    int rc = Exec(mDb, "BEGIN IMMEDIATE");
    if (rc != SQLITE_OK) return fail(rc);
    if (mClearAll && (rc = Exec(mDb, "DELETE FROM kv")) != SQLITE_OK) return fail(rc);
    Statement upsert(mDb, "INSERT OR REPLACE INTO kv(key, kind, value) VALUES(?1, ?2, ?3)");
    if (upsert.PrepareResult() != SQLITE_OK) return fail(upsert.PrepareResult());
    Statement erase(mDb, "DELETE FROM kv WHERE key = ?1");
    if (erase.PrepareResult() != SQLITE_OK) return fail(erase.PrepareResult());
    for (const std::string& key : mDirty) {
        auto it = mValues.find(key);
        sqlite3_stmt* s = it != mValues.end() ? upsert.Get() : erase.Get();
        sqlite3_reset(s);
        sqlite3_clear_bindings(s);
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
        if (rc != SQLITE_DONE) return fail(rc);
    }
    rc = Exec(mDb, "COMMIT");
    if (rc != SQLITE_OK) return fail(rc);
    return true;
}

bool SqliteStore::Commit() {
    std::lock_guard<std::mutex> lock(mMutex);
    // Nothing to write: do not open (or create) anything, as at an exit after a reset.
    if (mDirty.empty() && !mClearAll) return mState != State::MemoryOnly;
    EnsureOpen();
    if (mState != State::Open) return false;
    std::string reason;
    int code = SQLITE_OK;
    const auto started = std::chrono::steady_clock::now();
    struct Count {
        std::chrono::steady_clock::time_point started;
        ~Count() {
            std::lock_guard<std::mutex> lock(gStatsMutex);
            gStats.seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
        }
    } count{started};
    if (WriteTransaction(reason, code)) {
        {
            std::lock_guard<std::mutex> lock(gStatsMutex);
            ++gStats.commits;
            ++gStats.syncs;  // synchronous=FULL: every commit waits for the disk
        }
        mDirty.clear();
        mClearAll = false;
        return true;
    }
    if (IsCorruptCode(code)) {
        // The file broke under us: keep it aside and write everything we hold into a fresh one.
        CloseDb();
        std::filesystem::path movedTo;
        std::string error;
        if (!MoveAside(mPath, movedTo, error)) {
            GoMemoryOnly("it became corrupt (" + reason + ") and cannot be moved aside: " + error);
            return false;
        }
        Debug::LogError(mLogName + ": the database '" + mPath.string() + "' became corrupt (" + reason +
                        "); moved it aside to '" + movedTo.string() + "' and wrote a fresh one");
        if (TryOpen(mPath, false, reason) != OpenResult::Ok) {
            GoMemoryOnly(reason);
            return false;
        }
        for (const auto& [key, value] : mValues) mDirty.insert(key);
        mClearAll = true;
        if (WriteTransaction(reason, code)) {
            mDirty.clear();
            mClearAll = false;
            return true;
        }
    }
    Debug::LogError(mLogName + ": saving to '" + mPath.string() + "' failed (" + reason +
                    "); the changes stay pending");
    return false;
}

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

void SqliteStore::Set(std::string_view key, StoreValue value) {
    std::lock_guard<std::mutex> lock(mMutex);
    EnsureOpen();
    std::string k(key);
    mValues[k] = std::move(value);
    mDirty.insert(std::move(k));
}

void SqliteStore::Erase(std::string_view key) {
    std::lock_guard<std::mutex> lock(mMutex);
    EnsureOpen();
    auto it = mValues.find(key);
    if (it == mValues.end()) return;
    mDirty.insert(it->first);
    mValues.erase(it);
}

void SqliteStore::Clear() {
    std::lock_guard<std::mutex> lock(mMutex);
    EnsureOpen();
    mValues.clear();
    mDirty.clear();
    mClearAll = true;
}

bool SqliteStore::HasPendingChanges() {
    std::lock_guard<std::mutex> lock(mMutex);
    return !mDirty.empty() || mClearAll;
}

bool SqliteStore::InMemoryOnly() {
    std::lock_guard<std::mutex> lock(mMutex);
    EnsureOpen();
    return mState == State::MemoryOnly;
}

void SqliteStore::Reset() {
    std::lock_guard<std::mutex> lock(mMutex);
    CloseDb();
    mState = State::Closed;
    mPath.clear();
    mValues.clear();
    mDirty.clear();
    mClearAll = false;
}

std::filesystem::path SqliteStore::FilePath() {
    std::lock_guard<std::mutex> lock(mMutex);
    return mPath;
}

}  // namespace engine
