#pragma once
// The key-value database behind the preference store and the save-game store: one SQLite file in the data
// folder, opened on first use and read whole into memory. Changes are kept in memory until Commit writes
// them as one transaction: a commit lands whole or not at all, even when the process dies in the middle
// of it. The file is kept in write-ahead-log mode and held by this process alone while it is open, so a
// commit costs one append to the log; a durable commit also waits until the disk holds every commit so far.
//
// Only a file that is ours is ever written. A missing or empty file is a fresh store. A file of ours that
// is damaged (or a file at our name that is no database at all) is logged and moved aside as
// "<name>.corrupt-<timestamp>", never deleted, before a fresh one is made. A file that holds another
// program's database, cannot be read, is no regular file or is a link to a place outside the data folder is
// refused: it is left exactly as it is, the store keeps its values in memory and Open tells why. So does a
// store whose folder is missing. Thread safe.
#include <cstdint>
#include <filesystem>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

// How a value was stored; a read of another kind finds nothing.
enum class StoreKind : int { Int = 1, Float = 2, String = 3, Bool = 4 };

struct StoreValue {
    StoreKind kind = StoreKind::Int;
    std::variant<int64_t, double, std::string> data;
};

// What the stores of the process wrote, for measurements: transactions written, the writes that waited for
// the disk to confirm (a synced commit or a checkpoint) and the wall time spent writing.
struct StoreStats {
    int64_t commits = 0;
    int64_t syncs = 0;
    double seconds = 0;
};

// A change that is in memory but not in the file.
struct PendingChange {
    std::string key;
    std::optional<StoreValue> value;   // none: the key was deleted
    std::optional<StoreValue> stored;  // what the file holds (none: nothing)
};

class SqliteStore {
public:
    static StoreStats Stats();

    // `fileName`: the database file in the data folder; `logName`: the prefix of its log lines.
    SqliteStore(std::string fileName, std::string logName);
    ~SqliteStore();
    SqliteStore(const SqliteStore&) = delete;
    SqliteStore& operator=(const SqliteStore&) = delete;

    // Opens the file when it is not open yet. False, with `problem` telling what was found, when the stored
    // values could not be read: a refused file, a missing folder, a store in use by another process. A
    // store that can be read but not written (a read-only file) opens; its commits fail.
    bool Open(std::string& problem);

    std::optional<StoreValue> Get(std::string_view key);
    bool Has(std::string_view key);
    void Set(std::string_view key, StoreValue value);
    void Erase(std::string_view key);
    void Clear();

    // A durable commit waits for a lock held by another process (up to 2 s) and returns once the disk holds
    // every commit so far; a quick one (once per frame) neither waits for a lock nor for the disk, and still
    // survives the process being killed.
    enum class CommitMode { Durable, Quick };
    // Writes the pending changes in one transaction. False (logged once until a commit succeeds again)
    // when they could not be written; they stay pending for the next commit. Without a usable file it
    // returns false and keeps the values.
    bool Commit(CommitMode mode = CommitMode::Durable);
    bool HasPendingChanges();
    // The changes the file does not hold yet, in key order (a cleared store lists what the file still has).
    std::vector<PendingChange> PendingChanges();
    // True when the last commit failed or the store has no file it can write.
    bool Failing();
    // True while the store runs without a database file it can write.
    bool InMemoryOnly();
    // Closes the file and forgets every value, written or not (as if the program had ended).
    void Reset();
    // The database file in use (empty before the first use).
    std::filesystem::path FilePath();

private:
    enum class State { Closed, Open, MemoryOnly };
    enum class Found { Fresh, Ours, Damaged, Refused, Failed };

    void EnsureOpen();
    Found Inspect(std::string& reason);
    Found TryOpen(bool create, std::string& reason);
    Found CheckOwner(std::string& reason);
    bool LoadAll(std::string& reason);
    bool MoveAside(std::filesystem::path& movedTo, std::string& error);
    bool WriteTransaction(std::string& reason, int& code);
    bool SyncLog(std::string& reason);
    bool CommitLocked(CommitMode mode);
    void CloseDb();
    void GoMemoryOnly(const std::string& problem, bool log = true);
    void ReportFailure(const std::string& reason);
    // Dirty keys live in set nodes that are kept after a commit and used again, so saving a key again
    // and again (every frame, at times) allocates nothing.
    void MarkDirty(std::string_view key);
    void ClearDirty();

    std::string mFileName;
    std::string mLogName;
    std::mutex mMutex;
    State mState = State::Closed;
    std::string mProblem;  // why the store cannot be opened (empty when it can)
    std::filesystem::path mPath;
    sqlite3* mDb = nullptr;
    sqlite3_stmt* mBegin = nullptr;
    sqlite3_stmt* mCommit = nullptr;
    sqlite3_stmt* mUpsert = nullptr;
    sqlite3_stmt* mErase = nullptr;
    bool mWal = false;        // the file is in write-ahead-log mode
    bool mUnsynced = false;   // commits since the last sync
    bool mMarkOurs = false;   // the file does not carry our mark yet
    bool mSetUp = false;      // the file has its mark and table
    bool mFailing = false;    // the last commit failed (its error was logged)
    std::map<std::string, StoreValue, std::less<>> mValues;
    std::map<std::string, StoreValue, std::less<>> mStored;  // what the file holds
    std::set<std::string, std::less<>> mDirty;  // keys changed or erased since the last commit
    std::vector<std::set<std::string, std::less<>>::node_type> mSpareDirty;
    bool mClearAll = false;                     // every row goes before the dirty keys are written
};

}  // namespace engine
