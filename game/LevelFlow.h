#pragma once
// Level scenes are named "TunnelScene_Level_" + the level number (1 to 6).
#include <string>

namespace Vedeva {

constexpr int kLevelCount = 6;

// The scene name of a level. A level outside 1..6 logs an error and names level 1.
std::string LevelSceneName(int level);

// The level after `level` (6 wraps to 1).
int NextLevel(int level);

// The curtain's completion step shared by the splash and both popups: load the scene of the saved level
// (a stored level outside 1..6 is logged and replaced by 1), then close the curtain when it is open.
void LoadSavedLevel();

// Opens the curtain and runs LoadSavedLevel behind it.
void OpenSavedLevel();

}  // namespace Vedeva
