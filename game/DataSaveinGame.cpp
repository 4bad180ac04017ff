/*
 * Keeps the saved level and coin count in static copies backed by the save storage. A getter loads
 * and range-checks a number while its copy is 0 and otherwise answers from memory; a setter
 * updates the copy and the storage together.
 */
#include "game/DataSaveinGame.h"

#include <limits>
#include <string>

#include "engine/base/Log.h"
#include "engine/storage/SaveGame.h"
#include "game/LevelFlow.h"

namespace {
// A stored value outside its range (a damaged or edited save) is replaced by `fallback`; the correction
// is logged and saved so it is reported once.
int InRange(const char* what, const char* key, int value, int lo, int hi, int fallback) {
    if (value >= lo && value <= hi) return value;
    engine::Debug::LogError(std::string("Saved ") + what + " " + std::to_string(value) + " (" + key + ") is outside " +
                            std::to_string(lo) + ".." + std::to_string(hi) + "; using " + std::to_string(fallback));
    // Written back under the same key, so the next load passes the check above.
    engine::SaveGame::SaveInt(key, fallback);
    return fallback;
}
}  // namespace

int DataSaveinGame::levelCurrent = 0;
int DataSaveinGame::currencyCurrent = 0;

int DataSaveinGame::LevelCurrent() {
    if (levelCurrent == 0)
        levelCurrent = InRange("level", "LevelCurrent", engine::SaveGame::LoadInt("LevelCurrent", 1), 1, Vedeva::kLevelCount, 1);
    return levelCurrent;
}
void DataSaveinGame::SetLevelCurrent(int value) {
    // An unchanged value costs no write. The range check belongs to loading, so a new value is
    // kept as given.
    if (value == levelCurrent) return;
    levelCurrent = value;
    engine::SaveGame::SaveInt("LevelCurrent", value);
}
int DataSaveinGame::CurrencyCurrent() {
    // A real balance of 0 looks the same as not loaded and is simply read again on each call.
    if (currencyCurrent == 0)
        currencyCurrent = InRange("coin count", "CurrencyCurrent", engine::SaveGame::LoadInt("CurrencyCurrent", 0), 0,
                                  std::numeric_limits<int>::max(), 0);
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
