#pragma once
// Tells the steady frames of a run apart. A steady frame is a frame of a level in mid-play (the level
// loaded and its drill launched, neither won nor lost) in which nothing begins: it loads no scene,
// grows no pool (makes no object, grows no particle storage), saves nothing (no coin arrives, no level
// is reached) and starts no tween or routine (the start of a break, a hit, a coin's flight or a
// timer). Such a frame moves the drill, its camera and what is already under way.
#include "app/lib/Runner.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/Scene.h"
#include "engine/render/ParticleSystem.h"
#include "engine/tween/Tween.h"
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
        mParticleStorage = engine::ParticleSystem::StorageGrowthCount();
        mTweens = engine::Tweens::RegisteredCount();
        mRoutines = engine::detail::StartedRoutineCount();
    }
    // Whether the frame about to be stepped is in mid-play (known after Before).
    bool midPlay() const { return mMidPlay; }
    // Whether the frame stepped since Before was steady.
    bool After(const digger::GameRun& run) const {
        return mMidPlay && run.levelInPlay() && SceneHandle() == mScene && GameController::CoinNumber() == mCoins &&
               DataSaveinGame::LevelCurrent() == mLevel && engine::Object::InstancesMade() == mMade &&
               engine::ParticleSystem::StorageGrowthCount() == mParticleStorage &&
               engine::Tweens::RegisteredCount() == mTweens && engine::detail::StartedRoutineCount() == mRoutines;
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
    uint64_t mParticleStorage = 0;
    uint64_t mTweens = 0;
    uint64_t mRoutines = 0;
};

}  // namespace steady
