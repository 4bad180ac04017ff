#pragma once
// The save-game store: int and truth values by key with a default, in "savegame.db" in the data folder.
// The game saves a value at the moment it changes: the value is current in memory at once and is written
// when the frame that changed it is over, all of that frame's saves in one transaction, so a process
// killed at any moment loses at most the changes of the frame it was in. A save outside a frame is
// written at once. Neither waits for the disk: Flush (at the end of a run, on pause and quit) makes
// everything saved so far durable on it, and so do the store's own checkpoints. A value saved as one type
// reads as the default through the other (logged), as does a truth value stored as anything but 0 or 1.
// Thread safe.
#include <string>
#include <string_view>
#include <vector>

#include "engine/storage/SqliteStore.h"

namespace engine {

class SaveGame {
public:
    // False (logged) when the value could not be written, or, during a frame, when the store's last write
    // failed; the value is kept in memory and written with the next write that succeeds.
    static bool SaveInt(std::string_view key, int value);
    static int LoadInt(std::string_view key, int defaultValue = 0);
    static bool SaveBool(std::string_view key, bool value);
    static bool LoadBool(std::string_view key, bool defaultValue = false);
    static bool Exists(std::string_view key);
    static bool Delete(std::string_view key);
    static bool DeleteAll();
    // Writes what is pending and waits until the disk holds every save; for the end of a round and the
    // program's quit hook.
    static bool Flush();
    // Reads the file now; false, with `problem` set, when the saved values cannot be used (see SqliteStore).
    static bool Open(std::string& problem);
    // What is saved in memory but not in the file (after a write failed).
    static std::vector<PendingChange> Unsaved();
    // Flushes, folds the log into the file and closes it (the program's end); the next use reads it again.
    // False when something could not be written (Unsaved() still tells what).
    static bool Close();
    // Closes the database and forgets the values in memory (see PlayerPrefs::ResetForTests).
    static void ResetForTests();
};

}  // namespace engine
