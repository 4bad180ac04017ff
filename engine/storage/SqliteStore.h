#pragma once
// The key-value database behind the preference store and the save-game store: one SQLite file in the data
// folder, opened on first use and read whole into memory. Changes are kept in memory until Commit writes
// them as one durable transaction (rollback journal, synchronous=FULL): a commit lands whole or not at all,
// even when the process dies in the middle of it.
//
// A corrupt or unreadable file is logged and moved aside as "<name>.corrupt-<timestamp>" (never deleted)
// before a fresh one is made. When no file can be used at all (say the folder is not writable) the store
// logs an error and keeps its values in memory for the rest of the run. Thread safe.
#include <cstdint>
#include <filesystem>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <variant>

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

class SqliteStore {
public:
    static StoreStats Stats();

    // `fileName`: the database file in the data folder; `logName`: the prefix of its log lines.
    SqliteStore(std::string fileName, std::string logName);
    ~SqliteStore();
    SqliteStore(const SqliteStore&) = delete;
    SqliteStore& operator=(const SqliteStore&) = delete;

    std::optional<StoreValue> Get(std::string_view key);
    bool Has(std::string_view key);
    void Set(std::string_view key, StoreValue value);
    void Erase(std::string_view key);
    void Clear();
    // Writes the pending changes in one transaction. False (logged) when they could not be written; they
    // stay pending for the next commit. Without a usable file it returns false and keeps the values.
    bool Commit();
    bool HasPendingChanges();
    // True while the store runs without a database file.
    bool InMemoryOnly();
    // Closes the file and forgets every value, written or not (as if the program had ended).
    void Reset();
    // The database file in use (empty before the first use).
    std::filesystem::path FilePath();

private:
    enum class State { Closed, Open, MemoryOnly };
    enum class OpenResult { Ok, Corrupt, Failed };

    void EnsureOpen();
    OpenResult TryOpen(const std::filesystem::path& path, bool load, std::string& reason);
    bool LoadAll(std::string& reason, OpenResult& failure);
    bool MoveAside(const std::filesystem::path& path, std::filesystem::path& movedTo, std::string& error);
    bool WriteTransaction(std::string& reason, int& code);
    void CloseDb();
    void GoMemoryOnly(const std::string& reason);

    std::string mFileName;
    std::string mLogName;
    std::mutex mMutex;
    State mState = State::Closed;
    std::filesystem::path mPath;
    sqlite3* mDb = nullptr;
    std::map<std::string, StoreValue, std::less<>> mValues;
    std::set<std::string, std::less<>> mDirty;  // keys changed or erased since the last commit
    bool mClearAll = false;                     // every row goes before the dirty keys are written
};

}  // namespace engine
