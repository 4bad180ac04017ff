/*
 * Turns the saved level number into a scene load, with the curtain drawn over the change.
 * OpenSavedLevel passes LoadSavedLevel to the curtain as its callback, which loads the scene and
 * then closes the curtain.
 */
#include "game/LevelFlow.h"

#include "engine/base/Log.h"
#include "engine/core/Scene.h"
#include "game/DataSaveinGame.h"
#include "game/UI/LoadingGame.h"

namespace Vedeva {

namespace {
constexpr const char* kLevelScenePrefix = "TunnelScene_Level_";

bool IsValidLevel(int level) { return level >= 1 && level <= kLevelCount; }
}  // namespace

std::string LevelSceneName(int level) {
    if (!IsValidLevel(level)) {
        engine::Debug::LogError("Level " + std::to_string(level) + " is outside 1.." + std::to_string(kLevelCount) +
                                "; loading level 1");
        level = 1;
    }
    return kLevelScenePrefix + std::to_string(level);
}

// 3 gives 4, while 6 and anything above it give 1.
int NextLevel(int level) { return level < kLevelCount ? level + 1 : 1; }

void LoadSavedLevel() {
    int level = DataSaveinGame::LevelCurrent();
    // LevelCurrent checks only what it loads from storage; a number cached by SetLevelCurrent
    // arrives here unchecked.
    if (!IsValidLevel(level)) {
        // A damaged save must not leave the game on a scene that does not exist.
        engine::Debug::LogError("Saved level " + std::to_string(level) + " is outside 1.." +
                                std::to_string(kLevelCount) + "; playing level 1");
        level = 1;
        DataSaveinGame::SetLevelCurrent(level);
    }
    engine::SceneManager::LoadScene(LevelSceneName(level));
    if (LoadingGame::IsOpen) LoadingGame::Close();
}

void OpenSavedLevel() { LoadingGame::Open([] { LoadSavedLevel(); }); }

}  // namespace Vedeva
