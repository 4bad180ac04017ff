/*
 * Holds the running coin count in a static, so it survives scene changes, and passes each change
 * to the save first and the listeners second.
 */
#include "game/GameController.h"

#include "engine/render/RenderSettings.h"
#include "game/DataSaveinGame.h"
#include "game/Player/DrillReset.h"
#include "zedad/Core/ManagerEvent.h"

int GameController::coinNumber = 0;

namespace {
// Initialized before any controller exists, which registers the reset hook without an explicit
// call.
const bool kResetHook = (Vedeva::detail::EnsureDrillResetHook(), true);
}

int GameController::CoinNumber() { return coinNumber; }

void GameController::SetCoinNumber(int value) {
    if (value == coinNumber) return;
    coinNumber = value;
    DataSaveinGame::SetCurrencyCurrent(value);
    Zedad::ManagerEvent::RaiseEvent(Zedad::EventCMD::EVENT_UPDATE_TEXT_COIN, coinNumber);
}

void GameController::Start() {
    engine::RenderSettings::SetFog(true);
    SetCoinNumber(DataSaveinGame::CurrencyCurrent());
}
