#include "game/GameController.h"

#include "game/DataSaveinGame.h"

int GameController::coinNumber = 0;

int GameController::CoinNumber() { return coinNumber; }
void GameController::SetCoinNumber(int value) { coinNumber = value; }
void GameController::Start() { SetCoinNumber(DataSaveinGame::CurrencyCurrent()); }
