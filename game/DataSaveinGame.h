#pragma once
// The saved progress: level reached and coins owned, cached after the first read (0 = not loaded yet).
// A stored level outside 1..6 reads as 1 and a negative coin count as 0, logged and saved corrected.
class DataSaveinGame {
public:
    static int LevelCurrent();
    static void SetLevelCurrent(int value);
    static int CurrencyCurrent();
    static void SetCurrencyCurrent(int value);

    // Forgets the cached values (the engine reset between tests).
    static void ClearCache();

private:
    static int levelCurrent;
    static int currencyCurrent;
};
