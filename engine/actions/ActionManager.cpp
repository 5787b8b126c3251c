#include "engine/actions/ActionManager.h"

#include <algorithm>
#include <limits>

#include "engine/actions/Action.h"
#include "engine/base/Assert.h"

namespace engine {

void ActionManager::addAction(Action* action, Node* target, bool paused) {
    ENGINE_ASSERT(action && target, "addAction needs an action and a target");
    if (!action || !target) {
        return;
    }
    const bool running = std::any_of(m_entries.begin(), m_entries.end(), [&](const Entry& e) {
        return !e.removed && e.action.get() == action;
    });
    ENGINE_ASSERT(!running, "the action is already running");
    if (running) {
        return;
    }
    if (!m_paused.count(target)) {
        m_paused[target] = paused;
    }
    m_entries.push_back({RefPtr<Action>(action), target, false});
    action->startWithTarget(target);
}

void ActionManager::removeAllActionsFromTarget(Node* target) {
    // Collect first: stopping may run code that touches the list.
    std::vector<RefPtr<Action>> stopped;
    for (Entry& entry : m_entries) {
        if (!entry.removed && entry.target == target) {
            entry.removed = true;
            stopped.push_back(entry.action);
        }
    }
    m_paused.erase(target);
    for (auto& action : stopped) {
        action->stop();
    }
    compact();
}

void ActionManager::removeAction(Action* action) {
    for (Entry& entry : m_entries) {
        if (!entry.removed && entry.action.get() == action) {
            entry.removed = true;
            RefPtr<Action> keep = entry.action;
            keep->stop();
            break;
        }
    }
    compact();
}

void ActionManager::removeActionByTag(int tag, Node* target) {
    for (Entry& entry : m_entries) {
        if (!entry.removed && entry.target == target && entry.action->getTag() == tag) {
            entry.removed = true;
            RefPtr<Action> keep = entry.action;
            keep->stop();
            break;
        }
    }
    compact();
}

void ActionManager::removeAllActions() {
    std::vector<RefPtr<Action>> stopped;
    for (Entry& entry : m_entries) {
        if (!entry.removed) {
            entry.removed = true;
            stopped.push_back(entry.action);
        }
    }
    m_paused.clear();
    for (auto& action : stopped) {
        action->stop();
    }
    compact();
}

Action* ActionManager::getActionByTag(int tag, const Node* target) const {
    for (const Entry& entry : m_entries) {
        if (!entry.removed && entry.target == target && entry.action->getTag() == tag) {
            return entry.action.get();
        }
    }
    return nullptr;
}

size_t ActionManager::getNumberOfRunningActionsInTarget(const Node* target) const {
    return static_cast<size_t>(
        std::count_if(m_entries.begin(), m_entries.end(),
                      [&](const Entry& e) { return !e.removed && e.target == target; }));
}

void ActionManager::pauseTarget(Node* target) {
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

float ActionManager::secondsOfNoChange() const {
    float least = std::numeric_limits<float>::infinity();
    for (const Entry& e : m_entries) {
        if (!e.removed && !isTargetPaused(e.target)) {
            least = std::min(least, e.action->secondsOfNoChange());
        }
    }
    return least;
}

void ActionManager::update(float dt) {
    ++m_updateDepth;
    // Actions added during this update start stepping on the next one.
    const size_t count = m_entries.size();
    for (size_t i = 0; i < count; ++i) {
        if (m_entries[i].removed || isTargetPaused(m_entries[i].target)) {
            continue;
        }
        RefPtr<Action> action = m_entries[i].action;
        action->step(dt);
        // The entry may have been removed (and the vector grown) while stepping.
        if (!m_entries[i].removed && action->isDone()) {
            m_entries[i].removed = true;
            action->stop();
        }
    }
    --m_updateDepth;
    compact();
}

void ActionManager::compact() {
    if (m_updateDepth > 0) {
        return;
    }
    m_entries.erase(std::remove_if(m_entries.begin(), m_entries.end(),
                                   [](const Entry& e) { return e.removed; }),
                    m_entries.end());
    for (auto it = m_paused.begin(); it != m_paused.end();) {
        const Node* target = it->first;
        const bool hasActions = std::any_of(m_entries.begin(), m_entries.end(),
                                            [&](const Entry& e) { return e.target == target; });
        it = hasActions || it->second ? std::next(it) : m_paused.erase(it);
    }
}

}  // namespace engine
