#include "game/DataSaveinGame.h"

#include "engine/storage/SaveGame.h"

int DataSaveinGame::levelCurrent = 0;
int DataSaveinGame::currencyCurrent = 0;

int DataSaveinGame::LevelCurrent() {
    if (levelCurrent == 0) levelCurrent = engine::SaveGame::LoadInt("LevelCurrent", 1);
    return levelCurrent;
}
void DataSaveinGame::SetLevelCurrent(int value) {
    if (value == levelCurrent) return;
    levelCurrent = value;
    engine::SaveGame::SaveInt("LevelCurrent", value);
}
int DataSaveinGame::CurrencyCurrent() {
    if (currencyCurrent == 0) currencyCurrent = engine::SaveGame::LoadInt("CurrencyCurrent", 0);
    return currencyCurrent;
}
void DataSaveinGame::SetCurrencyCurrent(int value) {
    if (value == currencyCurrent) return;
    currencyCurrent = value;
    engine::SaveGame::SaveInt("CurrencyCurrent", value);
}
void DataSaveinGame::ClearCache() {
    levelCurrent = 0;
    currencyCurrent = 0;
}
