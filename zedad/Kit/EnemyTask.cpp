/*
 * Runs one enemy action as a tree node: OnExecute hands the action to the agent, then ends at
 * once, counts down or stays running, depending on time. mRun numbers the runs; starting or
 * stopping changes it, and a countdown holding an older number quits without touching the newer
 * run.
 */
#include "zedad/Kit/EnemyTask.h"

#include "engine/base/Log.h"
#include "engine/text/NumberFormat.h"
#include "zedad/Core/Ez.h"

namespace Zedad {

const char* EnemyActionName(EnemyAction action) {
    switch (action) {
        case EnemyAction::Idle:
            return "Idle";
        case EnemyAction::FindTarget:
            return "FindTarget";
        case EnemyAction::StartAttack:
            return "StartAttack";
        case EnemyAction::Attack:
            return "Attack";
        case EnemyAction::Move:
            return "Move";
        case EnemyAction::Jump:
            return "Jump";
        case EnemyAction::MoveToTarget:
            return "MoveToTarget";
        case EnemyAction::MoveToClosetPlayer:
            return "MoveToClosetPlayer";
    }
    // Reached only by a value outside the enumerators, such as one cast from an int.
    return "Unknown";
}

namespace Tasks {

std::string EnemyTask::info() const {
    std::string text = std::string("Do ") + EnemyActionName(action);
    if (time > 0.0f && time < 99.0f) text += " in " + engine::ToString(time) + "s";
    return text;
}

void EnemyTask::Stop() {
    // The timer and run number change before EndAction, so a waiting countdown finds itself
    // outdated and cannot end the node a second time.
    timer = -1.0f;
    ++mRun;
    EndAction(true);
}

void EnemyTask::OnExecute() {
    const unsigned run = ++mRun;
    timer = time;
    EnemyAI* agentAI = agent();
    if (agentAI != nullptr) agentAI->DoActionE(action, this);
    if (run != mRun) return;  // the agent stopped or restarted the node itself
    if (time == 0.0f) {
        // Also when the agent has already ended the node: an immediate end leaves the timer idle.
        timer = -1.0f;
        EndAction(true);
        return;
    }
    if (!isRunning()) return;  // ended by the agent: no countdown for a node that is not running
    if (time > 0.0f) {
        // The coroutine holds a shared pointer to the node, keeping it alive across frames; a node
        // not owned by a shared_ptr cannot supply one.
        auto self = std::static_pointer_cast<EnemyTask>(weak_from_this().lock());
        if (agentAI == nullptr || !self) {
            engine::Debug::LogError("EnemyTask: needs a live agent and a shared node to count down " +
                                    info());
            return;
        }
        agentAI->StartCoroutine(Countdown(self, run));
    }
}

engine::Routine EnemyTask::Countdown(std::shared_ptr<EnemyTask> task, unsigned run) {
    while (task->mRun == run && task->timer > 0.0f) {
        // With time 1 and steps of 0.4 the timer goes 0.6, 0.2, -0.2, and the third step ends the
        // action.
        task->timer -= Ez::TimeMod();
        if (task->timer <= 0.0f) task->EndAction(true);
        co_await engine::NextFrame();
    }
}

}  // namespace Tasks
}  // namespace Zedad
