#pragma once
// Tells the steady frames of a run apart. A steady frame is a frame of a level in mid-play (the level
// loaded and its drill launched, neither won nor lost) that loads no scene, makes no object (no pool
// grows) and saves nothing (no coin arrives, no level is reached).
#include "app/lib/Runner.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/core/Scene.h"
#include "game/DataSaveinGame.h"
#include "game/GameController.h"
#include "game/Player/DiggerController.h"

namespace steady {

class FrameWatch {
public:
    // Call before each GameRun::Step.
    void Before(const digger::GameRun& run) {
        mMidPlay = run.levelInPlay() && DrillLaunched();
        mScene = SceneHandle();
        mCoins = GameController::CoinNumber();
        mLevel = DataSaveinGame::LevelCurrent();
        mMade = engine::Object::InstancesMade();
    }
    // Whether the frame stepped since Before was steady.
    bool After(const digger::GameRun& run) const {
        return mMidPlay && run.levelInPlay() && SceneHandle() == mScene && GameController::CoinNumber() == mCoins &&
               DataSaveinGame::LevelCurrent() == mLevel && engine::Object::InstancesMade() == mMade;
    }

private:
    static int SceneHandle() {
        engine::Scene* s = engine::SceneManager::GetActiveScene();
        return s != nullptr ? s->handle() : 0;
    }
    bool DrillLaunched() {
        if (!mDrill || SceneHandle() != mDrillScene) {
            mDrill = engine::FindObjectOfType<Vedeva::DiggerController>();
            mDrillScene = SceneHandle();
        }
        Vedeva::DiggerController* drill = mDrill.Get();
        return drill != nullptr && drill->isStartMove;
    }

    engine::Ref<Vedeva::DiggerController> mDrill;
    int mDrillScene = 0;
    bool mMidPlay = false;
    int mScene = 0;
    int mCoins = 0;
    int mLevel = 0;
    int mMade = 0;
};

}  // namespace steady
