#pragma once
// The agent side of the enemy's behaviour-tree action: the action hook a concrete enemy overrides.
#include <memory>

#include "engine/core/ScriptBehaviour.h"

namespace Zedad {

namespace Tasks {
class EnemyTask;
}

enum class EnemyAction : int {
    Idle = 0,
    FindTarget = 1,
    StartAttack = 2,
    Attack = 3,
    Move = 4,
    Jump = 5,
    MoveToTarget = 6,
    MoveToClosetPlayer = 7,
};

const char* EnemyActionName(EnemyAction action);

class UnitController : public engine::ScriptBehaviour {};

class EnemyAI : public UnitController {
public:
    std::shared_ptr<Tasks::EnemyTask> unitTask;
    EnemyAction action = EnemyAction::Idle;

    // What the tree's node asks for; nothing here, a concrete enemy acts on it.
    virtual void DoActionE(EnemyAction pAction, Tasks::EnemyTask* task) {
        (void)pAction;
        (void)task;
    }
};

}  // namespace Zedad
