#include "engine/storage/SaveGame.h"

#include <cstdlib>
#include <limits>
#include <string>

#include "engine/base/Log.h"
#include "engine/storage/SqliteStore.h"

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

}  // namespace

bool SaveGame::SaveInt(std::string_view key, int value) {
    Store().Set(key, StoreValue{StoreKind::Int, static_cast<int64_t>(value)});
    return Store().Commit();
}

int SaveGame::LoadInt(std::string_view key, int defaultValue) {
    auto v = Store().Get(key);
    if (!v || v->kind != StoreKind::Int) return defaultValue;
    int64_t i = std::get<int64_t>(v->data);
    if (i < std::numeric_limits<int>::min() || i > std::numeric_limits<int>::max()) {
        Debug::LogError("SaveGame: the stored int of key '" + std::string(key) + "' is out of range");
        return defaultValue;
    }
    return static_cast<int>(i);
}

bool SaveGame::SaveBool(std::string_view key, bool value) {
    Store().Set(key, StoreValue{StoreKind::Bool, static_cast<int64_t>(value ? 1 : 0)});
    return Store().Commit();
}

bool SaveGame::LoadBool(std::string_view key, bool defaultValue) {
    auto v = Store().Get(key);
    if (!v || v->kind != StoreKind::Bool) return defaultValue;
    return std::get<int64_t>(v->data) != 0;
}

bool SaveGame::Exists(std::string_view key) { return Store().Has(key); }

bool SaveGame::Delete(std::string_view key) {
    Store().Erase(key);
    return Store().Commit();
}

bool SaveGame::DeleteAll() {
    Store().Clear();
    return Store().Commit();
}

bool SaveGame::Flush() { return Store().Commit(); }
void SaveGame::ResetForTests() { Store().Reset(); }

}  // namespace engine
