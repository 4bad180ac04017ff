/*
 * Registers one engine reset hook that clears the process-wide state of the level flow.
 */
#include "game/GameFlowReset.h"

#include "engine/base/FrameHooks.h"
#include "game/SaveSetting.h"
#include "game/Sound/ManagerAudio.h"
#include "game/UI/LoadingGame.h"
#include "game/UI/UIGameplay.h"

namespace Vedeva::detail {

void EnsureGameFlowResetHook() {
    // The static local runs its lambda on the first call only, so repeated calls do not add a
    // second hook.
    static const bool registered = [] {
        engine::AddResetHook([] {
            SaveSetting::ResetForTests();
            LoadingGame::ResetForTests();
            Zedad::ManagerAudio::Instance = nullptr;
            Zedad::ManagerAudio::Data = nullptr;
            UIGameplay::Instance = nullptr;
        });
        return true;
    }();
    (void)registered;
}

}  // namespace Vedeva::detail
