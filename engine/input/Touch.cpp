#include "engine/input/Touch.h"

namespace engine {

Touch* Touch::create() {
    auto* touch = new Touch();
    touch->autorelease();
    return touch;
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
