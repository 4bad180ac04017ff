#pragma once
// Stand-in for the behaviour-tree framework's action node: a node bound to an agent component that the
// tree starts (Execute), that ends itself with EndAction(success), or that the tree stops (Stop).
#include <functional>
#include <memory>
#include <string>

#include "engine/core/GameObject.h"  // Component.h alone needs GameObject complete
#include "engine/core/Ref.h"

namespace engine {

enum class TaskStatus { Resting, Running, Success, Failure };

class ActionTaskBase : public std::enable_shared_from_this<ActionTaskBase> {
public:
    virtual ~ActionTaskBase() = default;

    // Starts the action on behalf of the tree; a running action is not started again.
    // Returns the status after the start (the action may end within it).
    TaskStatus Execute(Component* agent);
    // The tree stops a running action without it ending by itself.
    void Stop();
    // Ends a running action; does nothing when the action is not running.
    void EndAction(bool success = true);

    TaskStatus status() const { return mStatus; }
    bool isRunning() const { return mStatus == TaskStatus::Running; }
    // The node's display text in the tree.
    virtual std::string info() const { return mName; }
    void SetName(std::string name) { mName = std::move(name); }
    // Called when the action ends (by EndAction), with its success.
    void SetOnEnded(std::function<void(bool)> handler) { mOnEnded = std::move(handler); }

protected:
    virtual void OnExecute() {}
    virtual void OnStop() {}
    Component* agentComponent() const { return mAgent.Get(); }

private:
    Ref<Component> mAgent;
    TaskStatus mStatus = TaskStatus::Resting;
    std::string mName = "Action";
    std::function<void(bool)> mOnEnded;
};

// An action whose agent is of type TAgent (a component); agent() is null once the agent is destroyed.
template <class TAgent>
class ActionTask : public ActionTaskBase {
public:
    TAgent* agent() const { return dynamic_cast<TAgent*>(agentComponent()); }
};

}  // namespace engine
