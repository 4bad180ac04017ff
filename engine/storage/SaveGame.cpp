#include "engine/storage/SaveGame.h"

#include <cstdlib>
#include <limits>
#include <optional>
#include <string>

#include "engine/base/FrameHooks.h"
#include "engine/base/Log.h"

namespace engine {
namespace {

SqliteStore& Store() {
    // Never destroyed: the exit handler and late threads may still use it.
    static SqliteStore* store = [] {
        auto* s = new SqliteStore("savegame.db", "SaveGame");
        std::atexit([] { SaveGame::Flush(); });
        return s;
    }();
    return *store;
}

// The saves of a frame are written when it is over. Registered before main, so no frame runs without it.
const int gFrameHook = AddFrameHook(FrameHookPoint::AfterFrame, [](float) {
    if (Store().HasPendingChanges()) Store().Commit(SqliteStore::CommitMode::Quick);
});

// Written at once (outside a frame) or at the frame's end; the disk is synced by Flush.
bool Write() {
    (void)gFrameHook;
    if (FrameRunning()) return !Store().Failing();
    return Store().Commit(SqliteStore::CommitMode::Quick);
}

}  // namespace

bool SaveGame::SaveInt(std::string_view key, int value) {
    Store().Set(key, StoreValue{StoreKind::Int, static_cast<int64_t>(value)});
    return Write();
}

namespace {
// A value stored under the key as another kind (an edited or foreign file) reads as the default, logged.
bool IsKind(const std::optional<StoreValue>& v, StoreKind kind, std::string_view key, const char* what) {
    if (!v) return false;
    if (v->kind == kind) return true;
    Debug::LogError("SaveGame: the stored value of key '" + std::string(key) + "' is not " + what + "; using the default");
    return false;
}
}  // namespace

int SaveGame::LoadInt(std::string_view key, int defaultValue) {
    auto v = Store().Get(key);
    if (!IsKind(v, StoreKind::Int, key, "an int")) return defaultValue;
    int64_t i = std::get<int64_t>(v->data);
    if (i < std::numeric_limits<int>::min() || i > std::numeric_limits<int>::max()) {
        Debug::LogError("SaveGame: the stored int of key '" + std::string(key) + "' is out of range");
        return defaultValue;
    }
    return static_cast<int>(i);
}

bool SaveGame::SaveBool(std::string_view key, bool value) {
    Store().Set(key, StoreValue{StoreKind::Bool, static_cast<int64_t>(value ? 1 : 0)});
    return Write();
}

bool SaveGame::LoadBool(std::string_view key, bool defaultValue) {
    auto v = Store().Get(key);
    if (!IsKind(v, StoreKind::Bool, key, "a truth value")) return defaultValue;
    const int64_t b = std::get<int64_t>(v->data);
    if (b != 0 && b != 1) {
        Debug::LogError("SaveGame: the stored truth value of key '" + std::string(key) + "' is " + std::to_string(b) +
                        "; using the default");
        return defaultValue;
    }
    return b != 0;
}

bool SaveGame::Exists(std::string_view key) { return Store().Has(key); }

bool SaveGame::Delete(std::string_view key) {
    Store().Erase(key);
    return Write();
}

bool SaveGame::DeleteAll() {
    Store().Clear();
    return Write();
}

bool SaveGame::Flush() { return Store().Commit(); }
bool SaveGame::Open(std::string& problem) { return Store().Open(problem); }
std::vector<PendingChange> SaveGame::Unsaved() { return Store().PendingChanges(); }
void SaveGame::ResetForTests() { Store().Reset(); }

bool SaveGame::Close() {
    if (!Store().Commit() || Store().HasPendingChanges()) return false;
    Store().Reset();
    return true;
}

}  // namespace engine
