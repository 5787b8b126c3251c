#pragma once

#include <map>

#include "engine/base/Geometry.h"
#include "engine/base/RefPtr.h"
#include "engine/input/Touch.h"
#include "engine/input/TouchPhase.h"

namespace engine {

class TouchDispatcher;

// The fingers that are down, by the host's ids: each finger is one Touch from its begin to its
// end or cancel, and every phase of it is handed to the dispatcher. A begin for an id that is
// already down, and a move, end or cancel for an id that is not down, are ignored, so a host
// may pass on whatever its system reports.
//
// The dispatcher is not owned and must outlive the tracker.
class TouchTracker {
public:
    explicit TouchTracker(TouchDispatcher& dispatcher) : m_dispatcher(dispatcher) {}
    TouchTracker(const TouchTracker&) = delete;
    TouchTracker& operator=(const TouchTracker&) = delete;

    // viewPoint is where the host saw the finger (frame pixels, origin top-left); worldPoint is
    // the same place in world coordinates.
    void handle(TouchPhase phase, int id, const Vec2& viewPoint, const Vec2& worldPoint);
    bool isDown(int id) const { return m_down.count(id) != 0; }
    // Every finger that is down is cancelled where it last was (the app leaves the screen and
    // will not see them lifted).
    void cancelAll();
    // Forgets every finger that is down without telling anyone.
    void reset() { m_down.clear(); }

private:
    TouchDispatcher& m_dispatcher;
    std::map<int, RefPtr<Touch>> m_down;
};

}  // namespace engine
