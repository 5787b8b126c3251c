#pragma once

#include <cstddef>
#include <unordered_map>

#include "engine/base/DispatchList.h"
#include "engine/base/RefPtr.h"

namespace engine {

class Action;
class Node;

// Steps the running actions of every node once per frame, in the order they were added.
// Retains the actions, not the nodes: a node removes its actions in cleanup() and when it dies.
// Adding or removing actions from inside an action (a call in a sequence) is safe.
class ActionManager {
public:
    ActionManager() = default;
    ActionManager(const ActionManager&) = delete;
    ActionManager& operator=(const ActionManager&) = delete;

    // Starts the action on the target at once; a paused target's actions wait for resume.
    void addAction(Action* action, Node* target, bool paused);
    // Removed actions are stopped.
    void removeAllActionsFromTarget(Node* target);
    void removeAction(Action* action);
    void removeActionByTag(int tag, Node* target);
    void removeAllActions();
    Action* getActionByTag(int tag, const Node* target) const;
    size_t getNumberOfRunningActionsInTarget(const Node* target) const;

    void pauseTarget(Node* target);
    void resumeTarget(Node* target);
    bool isTargetPaused(const Node* target) const;

    void update(float dt);
    // Seconds of stepping from now in which no action changes anything on screen: the least
    // Action::secondsOfNoChange of those that step; infinity when none does.
    float secondsOfNoChange() const;

private:
    struct Running {
        RefPtr<Action> action;
        Node* target;
    };
    // Forgets the paused state of targets that neither have actions nor are paused.
    void forgetIdleTargets();

    DispatchList<Running> m_running;  // in the order the actions were added
    std::unordered_map<const Node*, bool> m_paused;
};

}  // namespace engine
