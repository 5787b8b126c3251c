/*
 * Runs one-off effects on a target: each action does its work in update and ignores the progress
 * value. The node actions do nothing without a target. A called function or a removal can stop the
 * very action that is running, so nothing after such a call may rely on m_target.
 */
#include "engine/actions/InstantActions.h"

#include "engine/base/RefPtr.h"
#include "engine/scene/Node.h"

namespace engine {

CallFunc* CallFunc::create(std::function<void()> function) {
    auto* action = new CallFunc();
    action->m_function = std::move(function);
    return autoreleased(action);
}

void CallFunc::update(float) {
    if (m_function) {
        // The function may stop this action (and so release it); keep it alive meanwhile.
        RefPtr<CallFunc> keepAlive(this);
        // A copy is called, so state that the callable changes in itself is not carried over to
        // the next run.
        std::function<void()> function = m_function;
        function();
    }
}

CallFuncN* CallFuncN::create(std::function<void(Node*)> function) {
    auto* action = new CallFuncN();
    action->m_function = std::move(function);
    return autoreleased(action);
}

void CallFuncN::update(float) {
    if (m_function) {
        RefPtr<CallFuncN> keepAlive(this);
        std::function<void(Node*)> function = m_function;
        function(m_target);
    }
}

Show* Show::create() {
    return autoreleased(new Show());
}
void Show::update(float) {
    if (m_target) {
        m_target->setVisible(true);
    }
}

Hide* Hide::create() {
    return autoreleased(new Hide());
}
void Hide::update(float) {
    if (m_target) {
        m_target->setVisible(false);
    }
}

Place* Place::create(const Vec2& position) {
    auto* action = new Place();
    action->m_position = position;
    return autoreleased(action);
}
void Place::update(float) {
    if (m_target) {
        m_target->setPosition(m_position);
    }
}

RemoveSelf* RemoveSelf::create() {
    return autoreleased(new RemoveSelf());
}
// Cleanup removes the node's actions, which can stop the sequence this action runs in;
// Sequence::update checks for that after each child.
void RemoveSelf::update(float) {
    if (m_target) {
        m_target->removeFromParentAndCleanup(true);
    }
}

}  // namespace engine
