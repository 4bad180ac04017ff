#pragma once
// The level scene's controller: fog on and the saved coin count restored at start; owns the coin count.
#include "engine/core/ScriptBehaviour.h"

class GameController : public engine::ScriptBehaviour {
public:
    // A change is saved at once and announced with EVENT_UPDATE_TEXT_COIN.
    static int CoinNumber();
    static void SetCoinNumber(int value);

    // Back to 0 without saving or raising (the engine reset between tests).
    static void ResetForTests() { coinNumber = 0; }

    void Start() override;

private:
    static int coinNumber;
};
