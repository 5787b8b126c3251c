#include "engine/input/TouchTracker.h"

#include <vector>

#include "engine/input/TouchDispatcher.h"

namespace engine {

void TouchTracker::handle(TouchPhase phase, int id, const Vec2& viewPoint, const Vec2& worldPoint) {
    auto found = m_down.find(id);
    RefPtr<Touch> touch;
    if (phase == TouchPhase::Began) {
        if (found != m_down.end()) {
            return;
        }
        touch = new Touch();
        touch->release();  // the RefPtr holds the only reference
        m_down.emplace(id, touch);
    } else {
        if (found == m_down.end()) {
            return;
        }
        touch = found->second;
        if (phase == TouchPhase::Ended || phase == TouchPhase::Cancelled) {
            // `touch` keeps it alive through the dispatch; a handler may start the same id again.
            m_down.erase(found);
        }
    }
    touch->setTouchInfo(id, viewPoint, worldPoint);
    m_dispatcher.dispatch(phase, {touch.get()});
}

void TouchTracker::cancelAll() {
    // Taken out first: a handler may start a new finger while hearing of the old ones.
    std::map<int, RefPtr<Touch>> down;
    down.swap(m_down);
    for (auto& [id, touch] : down) {
        m_dispatcher.dispatch(TouchPhase::Cancelled, {touch.get()});
    }
}

}  // namespace engine
