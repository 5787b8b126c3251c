#include "engine/input/TouchDispatcher.h"

#include <algorithm>

namespace engine {

TouchDispatcher::~TouchDispatcher() {
    for (Handler* handler : m_handlers) {
        delete handler;
    }
}

void TouchDispatcher::addTargetedDelegate(TouchDelegate* delegate, int priority,
                                          bool swallowsTouches) {
    if (!delegate || hasDelegate(delegate)) {
        return;
    }
    m_handlers.push_back(
        new Handler{delegate, priority, swallowsTouches, m_nextOrder++, false, {}});
    sortHandlers();
}

void TouchDispatcher::removeDelegate(TouchDelegate* delegate) {
    for (Handler* handler : m_handlers) {
        if (handler->delegate == delegate) {
            handler->removed = true;
            handler->claimed.clear();
        }
    }
    compact();
}

void TouchDispatcher::removeAllDelegates() {
    for (Handler* handler : m_handlers) {
        handler->removed = true;
        handler->claimed.clear();
    }
    compact();
}

void TouchDispatcher::setPriority(int priority, TouchDelegate* delegate) {
    for (Handler* handler : m_handlers) {
        if (!handler->removed && handler->delegate == delegate) {
            handler->priority = priority;
        }
    }
    sortHandlers();
}

bool TouchDispatcher::hasDelegate(const TouchDelegate* delegate) const {
    return std::any_of(m_handlers.begin(), m_handlers.end(),
                       [&](const Handler* h) { return !h->removed && h->delegate == delegate; });
}

void TouchDispatcher::sortHandlers() {
    std::stable_sort(m_handlers.begin(), m_handlers.end(), [](const Handler* a, const Handler* b) {
        if (a->priority != b->priority) {
            return a->priority < b->priority;
        }
        return a->order > b->order;
    });
}

std::vector<TouchDispatcher::Handler*> TouchDispatcher::snapshot() const {
    // Handlers are only freed by compact(), which waits for the outermost dispatch to end, so
    // the pointers in a snapshot stay valid while it is walked.
    return m_handlers;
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
    ++m_dispatchDepth;
    const std::vector<Handler*> handlers = snapshot();
    for (Touch* touch : touches) {
        RefPtr<Touch> keepAlive(touch);
        for (Handler* handler : handlers) {
            if (handler->removed) {
                continue;
            }
            if (handler->delegate->onTouchBegan(touch)) {
                if (!handler->removed) {
                    handler->claimed.emplace_back(touch);
                }
                if (handler->swallows) {
                    break;
                }
            }
        }
    }
    --m_dispatchDepth;
    compact();
}

void TouchDispatcher::dispatchClaimed(const std::vector<Touch*>& touches, TouchPhase phase) {
    if (!m_dispatchEvents) {
        return;
    }
    ++m_dispatchDepth;
    const std::vector<Handler*> handlers = snapshot();
    for (Touch* touch : touches) {
        RefPtr<Touch> keepAlive(touch);
        for (Handler* handler : handlers) {
            if (handler->removed) {
                continue;
            }
            auto claim = std::find_if(handler->claimed.begin(), handler->claimed.end(),
                                      [&](const RefPtr<Touch>& t) { return t.get() == touch; });
            if (claim == handler->claimed.end()) {
                continue;
            }
            if (phase != TouchPhase::Moved) {
                handler->claimed.erase(claim);
            }
            switch (phase) {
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
            if (handler->swallows) {
                break;
            }
        }
    }
    --m_dispatchDepth;
    compact();
}

void TouchDispatcher::cancelAllClaimedTouches() {
    ++m_dispatchDepth;
    const std::vector<Handler*> handlers = snapshot();
    for (Handler* handler : handlers) {
        std::vector<RefPtr<Touch>> claimed;
        claimed.swap(handler->claimed);
        for (const RefPtr<Touch>& touch : claimed) {
            if (handler->removed) {
                break;
            }
            handler->delegate->onTouchCancelled(touch.get());
        }
    }
    --m_dispatchDepth;
    compact();
}

void TouchDispatcher::compact() {
    if (m_dispatchDepth > 0) {
        return;
    }
    auto it = std::remove_if(m_handlers.begin(), m_handlers.end(), [](Handler* h) {
        if (h->removed) {
            delete h;
            return true;
        }
        return false;
    });
    m_handlers.erase(it, m_handlers.end());
}

}  // namespace engine
