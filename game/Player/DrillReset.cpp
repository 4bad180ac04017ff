/*
 * Registers one engine reset hook that puts the drill's shared static state back, the game's time
 * scale of 1 included.
 */
#include "game/Player/DrillReset.h"

#include "engine/base/FrameHooks.h"
#include "game/Base/LogicGame.h"
#include "game/DataSaveinGame.h"
#include "game/GameController.h"
#include "game/Player/CameraShake.h"
#include "game/Player/StatDigger.h"

namespace Vedeva::detail {

namespace {
void ResetDrillState() {
    StatDigger::ResetForTests();
    GameController::ResetForTests();
    DataSaveinGame::ClearCache();
    CameraShake::speedPower = 0;
    LogicGame::TIME_SCALE = 1;
}
}  // namespace

void EnsureDrillResetHook() {
    // The initializer of a function-local static runs once, so repeated calls still add a single
    // hook.
    static const bool registered = [] {
        engine::AddResetHook([] { ResetDrillState(); });
        return true;
    }();
    (void)registered;
}

}  // namespace Vedeva::detail
