/*
 * Tracks one finger: the first update makes its start, previous and current locations equal, so
 * getDelta is zero, and later updates move current into previous first.
 */
#include "engine/input/Touch.h"

namespace engine {

Touch* Touch::create() {
    return autoreleased(new Touch());
}

void Touch::setTouchInfo(int id, const Vec2& viewPoint, const Vec2& worldPoint) {
    m_id = id;
    m_locationInView = viewPoint;
    if (!m_started) {
        m_started = true;
        m_startLocation = worldPoint;
        m_previousLocation = worldPoint;
    } else {
        m_previousLocation = m_location;
    }
    m_location = worldPoint;
}

}  // namespace engine
