#pragma once

#include <vector>

#include "engine/base/DispatchList.h"
#include "engine/base/RefPtr.h"
#include "engine/input/Touch.h"
#include "engine/input/TouchPhase.h"

namespace engine {

// Receiver of targeted touches. The dispatcher does not own delegates: a delegate removes
// itself (TouchDispatcher::removeDelegate) before it is destroyed; Layer does so on exit.
class TouchDelegate {
public:
    virtual ~TouchDelegate() = default;
    // Return true to claim the touch: its moves and its end or cancel then come here.
    virtual bool onTouchBegan(Touch* touch) = 0;
    virtual void onTouchMoved(Touch*) {}
    virtual void onTouchEnded(Touch*) {}
    virtual void onTouchCancelled(Touch*) {}
};

// Targeted touch dispatch. Handlers are asked in priority order (lower first); among equal
// priorities the one registered last is asked first. A handler that claims a touch on began
// receives its moves and its end or cancel; if it swallows, handlers after it never see that
// touch. Handlers added or removed while touches are dispatched are safe: a removed handler
// hears nothing more, an added one takes part from the next touch event on.
class TouchDispatcher {
public:
    TouchDispatcher() = default;
    TouchDispatcher(const TouchDispatcher&) = delete;
    TouchDispatcher& operator=(const TouchDispatcher&) = delete;

    // Adding a delegate that is already registered changes nothing.
    void addTargetedDelegate(TouchDelegate* delegate, int priority, bool swallowsTouches);
    void removeDelegate(TouchDelegate* delegate);
    void removeAllDelegates();
    void setPriority(int priority, TouchDelegate* delegate);
    bool hasDelegate(const TouchDelegate* delegate) const;

    // Began asks the handlers in order; the other phases go to the handlers that claimed the
    // touch.
    void dispatch(TouchPhase phase, const std::vector<Touch*>& touches);

    // While off, touch events are dropped (the director turns it off during transitions).
    void setDispatchEvents(bool dispatch) { m_dispatchEvents = dispatch; }
    bool isDispatchEvents() const { return m_dispatchEvents; }
    // Sends a cancel for every claimed touch to its handler and forgets the claims.
    void cancelAllClaimedTouches();

private:
    struct Handler {
        TouchDelegate* delegate;
        int priority;
        bool swallows;
        unsigned long long order;  // registration sequence number
        std::vector<RefPtr<Touch>> claimed;
    };
    using Handlers = DispatchList<Handler>;

    void dispatchBegan(const std::vector<Touch*>& touches);
    void dispatchClaimed(const std::vector<Touch*>& touches, TouchPhase phase);
    void sortHandlers();

    Handlers m_handlers;  // in asking order
    unsigned long long m_nextOrder = 0;
    bool m_dispatchEvents = true;
};

}  // namespace engine
