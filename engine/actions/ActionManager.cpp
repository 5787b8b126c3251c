/*
 * Keeps the running actions in one list and a pause flag per target in a map, and steps the
 * actions whose target isn't paused. The list holds a reference to each action, but targets are
 * plain pointers, compared by address. Removal takes an action off the list before stopping it, so
 * code run by stop no longer finds it there. Flags of unpaused targets without actions are swept
 * out afterwards.
 */
#include "engine/actions/ActionManager.h"

#include <algorithm>
#include <limits>
#include <vector>

#include "engine/actions/Action.h"
#include "engine/base/Assert.h"

namespace engine {

void ActionManager::addAction(Action* action, Node* target, bool paused) {
    ENGINE_ASSERT(action && target, "addAction needs an action and a target");
    if (!action || !target) {
        return;
    }
    const bool running =
        m_running.find([&](const Running& r) { return r.action.get() == action; }) != nullptr;
    ENGINE_ASSERT(!running, "the action is already running");
    if (running) {
        return;
    }
    // The paused argument counts only for a target without an entry; otherwise the flag already
    // stored stands, so adding to a paused target never resumes it.
    if (!m_paused.count(target)) {
        m_paused[target] = paused;
    }
    m_running.add({RefPtr<Action>(action), target});
    action->startWithTarget(target);
}

void ActionManager::removeAllActionsFromTarget(Node* target) {
    // Collect first: stopping may run code that touches the list.
    std::vector<RefPtr<Action>> stopped;
    m_running.removeIf([&](const Running& r) {
        if (r.target != target) {
            return false;
        }
        stopped.push_back(r.action);
        return true;
    });
    // Drops the pause as well, so the next addAction sets the flag afresh from its argument.
    m_paused.erase(target);
    for (auto& action : stopped) {
        action->stop();
    }
    forgetIdleTargets();
}

void ActionManager::removeAction(Action* action) {
    if (auto* entry = m_running.find([&](const Running& r) { return r.action.get() == action; })) {
        // The list's reference may go with the entry; this one keeps the action alive through
        // stop.
        RefPtr<Action> keep = (*entry)->action;
        m_running.remove(*entry);
        keep->stop();
    }
    forgetIdleTargets();
}

// Removes a single match: if two actions of the target share the tag, the other runs on.
void ActionManager::removeActionByTag(int tag, Node* target) {
    if (auto* entry = m_running.find(
            [&](const Running& r) { return r.target == target && r.action->getTag() == tag; })) {
        RefPtr<Action> keep = (*entry)->action;
        m_running.remove(*entry);
        keep->stop();
    }
    forgetIdleTargets();
}

void ActionManager::removeAllActions() {
    std::vector<RefPtr<Action>> stopped;
    m_running.removeIf([&](const Running& r) {
        stopped.push_back(r.action);
        return true;
    });
    m_paused.clear();
    for (auto& action : stopped) {
        action->stop();
    }
    forgetIdleTargets();
}

Action* ActionManager::getActionByTag(int tag, const Node* target) const {
    const auto* entry = m_running.find(
        [&](const Running& r) { return r.target == target && r.action->getTag() == tag; });
    return entry ? (*entry)->action.get() : nullptr;
}

size_t ActionManager::getNumberOfRunningActionsInTarget(const Node* target) const {
    return m_running.count([&](const Running& r) { return r.target == target; });
}

void ActionManager::pauseTarget(Node* target) {
    // Makes an entry even for a target with no actions, so ones added later start out paused.
    m_paused[target] = true;
}

void ActionManager::resumeTarget(Node* target) {
    auto it = m_paused.find(target);
    if (it != m_paused.end()) {
        it->second = false;
    }
}

bool ActionManager::isTargetPaused(const Node* target) const {
    auto it = m_paused.find(target);
    return it != m_paused.end() && it->second;
}

// The shortest wait among unpaused targets: waits of 2 and 0.5 seconds give 0.5, and one action
// that reports 0 makes it 0. With nothing running, or everything paused, the result is infinity.
float ActionManager::secondsOfNoChange() const {
    float least = std::numeric_limits<float>::infinity();
    m_running.forEach([&](const Running& r) {
        if (!isTargetPaused(r.target)) {
            least = std::min(least, r.action->secondsOfNoChange());
        }
    });
    return least;
}

void ActionManager::update(float dt) {
    // Actions added during this update start stepping on the next one.
    m_running.walk([&](DispatchList<Running>::Entry& entry) {
        if (isTargetPaused(entry->target)) {
            return;
        }
        // Holds the action while it steps, since the step may remove it from the list.
        RefPtr<Action> action = entry->action;
        action->step(dt);
        // Stepping may have removed the action already (and stopped it).
        if (!entry.isRemoved() && action->isDone()) {
            m_running.remove(entry);
            action->stop();
        }
    });
    forgetIdleTargets();
}

void ActionManager::forgetIdleTargets() {
    // An update that is walking the actions comes back here when it ends.
    if (m_running.isWalking()) {
        return;
    }
    for (auto it = m_paused.begin(); it != m_paused.end();) {
        const Node* target = it->first;
        const bool hasActions =
            m_running.find([&](const Running& r) { return r.target == target; }) != nullptr;
        // A paused target keeps its entry even without actions, or its pause would be lost before
        // the next addAction.
        it = hasActions || it->second ? std::next(it) : m_paused.erase(it);
    }
}

}  // namespace engine
