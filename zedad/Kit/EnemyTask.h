#pragma once
// A behaviour-tree action node whose agent is an EnemyAI: it asks the agent for an action and keeps
// running for `time` seconds of scaled time, for ever (negative time) or not at all (zero).
#include <memory>
#include <string>

#include "engine/core/Routine.h"
#include "engine/services/ActionTask.h"
#include "zedad/Kit/EnemyAI.h"

namespace Zedad::Tasks {

class EnemyTask : public engine::ActionTask<EnemyAI> {
public:
    EnemyAction action = EnemyAction::Idle;
    float time = 0.0f;
    float timer = -1.0f;

    float Timer() const { return timer; }
    void SetTimer(float value) { timer = value; }

    // "Do <action>", with " in <time>s" for 0 < time < 99.
    std::string info() const override;
    // Ends the running action at once (the tree's own stop is ActionTaskBase::Stop).
    void Stop();

protected:
    void OnExecute() override;
    // A stopped node's countdown must not end a later run early.
    void OnStop() override { ++mRun; }

private:
    static engine::Routine Countdown(std::shared_ptr<EnemyTask> task, unsigned run);
    unsigned mRun = 0;
};

}  // namespace Zedad::Tasks
