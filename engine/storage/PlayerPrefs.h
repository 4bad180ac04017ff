#pragma once
// The preference store: strings, ints and floats by key, in "prefs.db" in the data folder.
//
// Set/Delete change the values in memory at once; Save() writes every pending change as one durable
// transaction (inside a SaveScope, once, when the outermost scope ends). Pending changes are also written by Flush(), which the program calls when it quits or is
// sent to the background, and by a handler run at normal program exit (registered on first use); a crash
// loses only what was not saved yet.
//
// Each key keeps the type it was set with: reading it as another type gives the default. Thread safe.
#include <string>
#include <string_view>

namespace engine {

class PlayerPrefs {
public:
    static void SetString(std::string_view key, std::string_view value);
    static std::string GetString(std::string_view key, std::string_view defaultValue = "");
    static void SetInt(std::string_view key, int value);
    static int GetInt(std::string_view key, int defaultValue = 0);
    static void SetFloat(std::string_view key, float value);
    static float GetFloat(std::string_view key, float defaultValue = 0.0f);
    static bool HasKey(std::string_view key);
    static void DeleteKey(std::string_view key);
    static void DeleteAll();
    // Writes the pending changes; false (logged) when they could not be written.
    static bool Save();
    // The quit/pause hook: the same as Save.
    static bool Flush();

    // Saves made on this thread while a scope is open are written together, in one transaction, when the
    // outermost scope ends (so a save of several stores lands whole or not at all).
    class SaveScope {
    public:
        SaveScope();
        ~SaveScope();
        SaveScope(const SaveScope&) = delete;
        SaveScope& operator=(const SaveScope&) = delete;
    };
    // Closes the database and forgets every value, saved or not, so a test can choose another data folder
    // or reopen the file as a new run would.
    static void ResetForTests();
};

}  // namespace engine
