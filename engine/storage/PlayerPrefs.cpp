/*
 * Maps typed preference calls onto one process-wide SqliteStore. A setter wraps the value with its
 * kind, and a getter returns the default unless the stored kind matches and a number fits the C++
 * type. Setting writes nothing to disk: pending changes go out through Save, Flush, the end of the
 * outermost SaveScope or the exit handler. The scope counters are per thread but the store is
 * shared, so a commit by one thread also writes what other threads have set.
 */
#include "engine/storage/PlayerPrefs.h"

#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <limits>

#include "engine/base/Log.h"
#include "engine/storage/SqliteStore.h"

namespace engine {
namespace {

SqliteStore& Store() {
    // Never destroyed: the exit handler and late threads may still use it.
    static SqliteStore* store = [] {
        auto* s = new SqliteStore("prefs.db", "PlayerPrefs");
        std::atexit([] { PlayerPrefs::Flush(); });
        return s;
    }();
    return *store;
}

thread_local int tScopeDepth = 0;
thread_local bool tScopeWantsSave = false;

}  // namespace

PlayerPrefs::SaveScope::SaveScope() { ++tScopeDepth; }

PlayerPrefs::SaveScope::~SaveScope() {
    // With two nested scopes the inner exit takes the depth from 2 to 1 and returns; the outer one
    // reaches 0 and commits, provided a Save was asked for in between.
    if (--tScopeDepth > 0 || !tScopeWantsSave) return;
    tScopeWantsSave = false;
    Store().Commit();
}

void PlayerPrefs::SetString(std::string_view key, std::string_view value) {
    Store().Set(key, StoreValue{StoreKind::String, std::string(value)});
}

std::string PlayerPrefs::GetString(std::string_view key, std::string_view defaultValue) {
    auto v = Store().Get(key);
    if (!v || v->kind != StoreKind::String) return std::string(defaultValue);
    return std::get<std::string>(v->data);
}

void PlayerPrefs::SetInt(std::string_view key, int value) {
    Store().Set(key, StoreValue{StoreKind::Int, static_cast<int64_t>(value)});
}

int PlayerPrefs::GetInt(std::string_view key, int defaultValue) {
    auto v = Store().Get(key);
    if (!v || v->kind != StoreKind::Int) return defaultValue;
    int64_t i = std::get<int64_t>(v->data);
    if (i < std::numeric_limits<int>::min() || i > std::numeric_limits<int>::max()) {
        Debug::LogError("PlayerPrefs: the stored int of key '" + std::string(key) + "' is out of range");
        return defaultValue;
    }
    return static_cast<int>(i);
}

void PlayerPrefs::SetFloat(std::string_view key, float value) {
    Store().Set(key, StoreValue{StoreKind::Float, static_cast<double>(value)});
}

float PlayerPrefs::GetFloat(std::string_view key, float defaultValue) {
    auto v = Store().Get(key);
    if (!v || v->kind != StoreKind::Float) return defaultValue;
    double d = std::get<double>(v->data);
    // Infinity and NaN pass, since a float can hold them. A finite 1e39 is above FLT_MAX (about
    // 3.4e38) and has no float to convert to.
    if (std::isfinite(d) && std::fabs(d) > FLT_MAX) {
        Debug::LogError("PlayerPrefs: the stored float of key '" + std::string(key) + "' is out of range");
        return defaultValue;
    }
    return static_cast<float>(d);
}

bool PlayerPrefs::HasKey(std::string_view key) { return Store().Has(key); }
void PlayerPrefs::DeleteKey(std::string_view key) { Store().Erase(key); }
void PlayerPrefs::DeleteAll() { Store().Clear(); }
bool PlayerPrefs::Save() {
    if (tScopeDepth > 0) {
        tScopeWantsSave = true;
        // The write is put off, so the result can only tell whether the store is failing already.
        return !Store().Failing();
    }
    return Store().Commit();
}
bool PlayerPrefs::Flush() { return Store().Commit(); }
void PlayerPrefs::ResetForTests() { Store().Reset(); }

}  // namespace engine
