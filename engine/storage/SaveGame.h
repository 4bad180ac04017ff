#pragma once
// The save-game store: int and truth values by key with a default, in "savegame.db" in the data folder.
// Every save or delete is written at once as one durable transaction (the game saves a value at the
// moment it changes). A value saved as one type reads as the default through the other. Thread safe.
#include <string_view>

namespace engine {

class SaveGame {
public:
    // False (logged) when the value could not be written; it is kept in memory and written with the next
    // save that succeeds.
    static bool SaveInt(std::string_view key, int value);
    static int LoadInt(std::string_view key, int defaultValue = 0);
    static bool SaveBool(std::string_view key, bool value);
    static bool LoadBool(std::string_view key, bool defaultValue = false);
    static bool Exists(std::string_view key);
    static bool Delete(std::string_view key);
    static bool DeleteAll();
    // Retries changes an earlier save could not write; for the program's quit hook.
    static bool Flush();
    // Closes the database and forgets the values in memory (see PlayerPrefs::ResetForTests).
    static void ResetForTests();
};

}  // namespace engine
