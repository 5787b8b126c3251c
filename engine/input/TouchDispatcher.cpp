/*
 * Routes touches to delegates through one list kept sorted in asking order. A began touch is
 * offered down the list, and a handler that accepts it stores the touch among its claims; later
 * phases are delivered by searching those claims. The claims hold references, so a claimed touch
 * stays alive between events. Switching dispatch off drops incoming phases but leaves the claims
 * in place until cancelAllClaimedTouches or a removal clears them.
 */
#include "engine/input/TouchDispatcher.h"

#include <algorithm>

namespace engine {

void TouchDispatcher::addTargetedDelegate(TouchDelegate* delegate, int priority,
                                          bool swallowsTouches) {
    if (!delegate || hasDelegate(delegate)) {
        return;
    }
    m_handlers.add(Handler{delegate, priority, swallowsTouches, m_nextOrder++, {}});
    sortHandlers();
}

void TouchDispatcher::removeDelegate(TouchDelegate* delegate) {
    m_handlers.removeIf([&](Handler& handler) {
        if (handler.delegate != delegate) {
            return false;
        }
        handler.claimed.clear();
        return true;
    });
}

void TouchDispatcher::removeAllDelegates() {
    m_handlers.removeIf([](Handler& handler) {
        handler.claimed.clear();
        return true;
    });
}

void TouchDispatcher::setPriority(int priority, TouchDelegate* delegate) {
    m_handlers.forEach([&](Handler& handler) {
        if (handler.delegate == delegate) {
            handler.priority = priority;
        }
    });
    sortHandlers();
}

bool TouchDispatcher::hasDelegate(const TouchDelegate* delegate) const {
    return m_handlers.find([&](const Handler& h) { return h.delegate == delegate; }) != nullptr;
}

void TouchDispatcher::sortHandlers() {
    m_handlers.sort([](const Handler& a, const Handler& b) {
        if (a.priority != b.priority) {
            return a.priority < b.priority;
        }
        // Priorities 0, 0 and -1 registered in that sequence get orders 0, 1 and 2, and are asked
        // as 2, 1, 0.
        return a.order > b.order;
    });
}

void TouchDispatcher::dispatch(TouchPhase phase, const std::vector<Touch*>& touches) {
    if (phase == TouchPhase::Began) {
        dispatchBegan(touches);
    } else {
        dispatchClaimed(touches, phase);
    }
}

void TouchDispatcher::dispatchBegan(const std::vector<Touch*>& touches) {
    if (!m_dispatchEvents) {
        return;
    }
    // One walk for the whole event: a handler added while one touch is handled is asked from
    // the next event on, not by the event's other touches.
    Handlers::Walk handlers = m_handlers.startWalk();
    for (Touch* touch : touches) {
        // A callback may drop the last other reference to the touch, which the handlers after it
        // still need.
        RefPtr<Touch> keepAlive(touch);
        handlers.visit([&](Handlers::Entry& handler) {
            if (!handler->delegate->onTouchBegan(touch)) {
                return true;
            }
            // The delegate may have removed itself inside onTouchBegan; a claim stored now would
            // hold the touch in an entry that hears nothing more.
            if (!handler.isRemoved()) {
                handler->claimed.emplace_back(touch);
            }
            return !handler->swallows;
        });
    }
}

void TouchDispatcher::dispatchClaimed(const std::vector<Touch*>& touches, TouchPhase phase) {
    if (!m_dispatchEvents) {
        return;
    }
    Handlers::Walk handlers = m_handlers.startWalk();
    for (Touch* touch : touches) {
        RefPtr<Touch> keepAlive(touch);
        handlers.visit([&](Handlers::Entry& handler) {
            std::vector<RefPtr<Touch>>& claimed = handler->claimed;
            auto claim = std::find_if(claimed.begin(), claimed.end(),
                                      [&](const RefPtr<Touch>& t) { return t.get() == touch; });
            if (claim == claimed.end()) {
                return true;
            }
            // The claim goes before the callback, so a delegate that cancels all touches while
            // handling the end does not hear of this one twice. Erasing afterwards would also use
            // an iterator that the callback may have invalidated.
            if (phase != TouchPhase::Moved) {
                claimed.erase(claim);
            }
            switch (phase) {
                // Not reached through dispatch, which sends this phase to dispatchBegan.
                case TouchPhase::Began:
                    break;
                case TouchPhase::Moved:
                    handler->delegate->onTouchMoved(touch);
                    break;
                case TouchPhase::Ended:
                    handler->delegate->onTouchEnded(touch);
                    break;
                case TouchPhase::Cancelled:
                    handler->delegate->onTouchCancelled(touch);
                    break;
            }
            return !handler->swallows;
        });
    }
}

void TouchDispatcher::cancelAllClaimedTouches() {
    // Removed handlers are passed by: their claims were dropped as they were removed.
    m_handlers.walk([](Handlers::Entry& handler) {
        // Swapped out first because a callback may change the handler's claims during the loop. If
        // the handler is removed midway, its remaining touches are let go without a cancel.
        std::vector<RefPtr<Touch>> claimed;
        claimed.swap(handler->claimed);
        for (const RefPtr<Touch>& touch : claimed) {
            if (handler.isRemoved()) {
                break;
            }
            handler->delegate->onTouchCancelled(touch.get());
        }
    });
}

}  // namespace engine
