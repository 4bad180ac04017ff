#pragma once
// Tells the frames of a run apart. A steady frame is a frame of a level in mid-play (the level loaded and
// its drill launched, neither won nor lost) that loads no scene and grows no pool: it makes no object,
// grows no particle storage and takes no new block for the engine's block pool (routine frames, timers).
// Routines and tweens begin in many of them (a coin's flight, a burst, a break, a hit, a gameplay
// timer): a steady frame makes no heap allocation. Frames in which a coin arrives are told apart: they
// save (the store commits the count).
#include <cstdint>

#include "app/lib/Runner.h"
#include "engine/base/BlockPool.h"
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

enum class FrameKind {
    Outside,  // not in mid-play when it began
    Load,     // left mid-play: a scene load, the level won or lost
    Growth,   // a pool grew: an object made, particle storage grown, a block taken for the block pool
    Save,     // a coin arrived and its count was saved
    Steady,   // the rest of mid-play
};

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
        mPoolGrowth = engine::BlockPool::GrowthCount();
        mTweens = engine::Tweens::RegisteredCount();
        mRoutines = engine::detail::StartedRoutineCount();
    }
    // Whether the frame about to be stepped is in mid-play (known after Before).
    bool midPlay() const { return mMidPlay; }
    // What the frame stepped since Before was.
    FrameKind After(const digger::GameRun& run) const {
        if (!mMidPlay) return FrameKind::Outside;
        if (!run.levelInPlay() || SceneHandle() != mScene || DataSaveinGame::LevelCurrent() != mLevel)
            return FrameKind::Load;
        if (engine::Object::InstancesMade() != mMade ||
            engine::ParticleSystem::StorageGrowthCount() != mParticleStorage ||
            engine::BlockPool::GrowthCount() != mPoolGrowth)
            return FrameKind::Growth;
        if (GameController::CoinNumber() != mCoins) return FrameKind::Save;
        return FrameKind::Steady;
    }
    // Whether a tween or a routine started in the frame stepped since Before.
    bool Began() const { return TweenBegan() || engine::detail::StartedRoutineCount() != mRoutines; }
    // Whether a tween started in the frame stepped since Before.
    bool TweenBegan() const { return engine::Tweens::RegisteredCount() != mTweens; }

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
    uint64_t mPoolGrowth = 0;
    uint64_t mTweens = 0;
    uint64_t mRoutines = 0;
};

}  // namespace steady
