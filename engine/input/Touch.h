#pragma once

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"

namespace engine {

// One finger. Locations in view are frame pixels with the origin at the top-left, as the host
// reports them; locations are world points (design resolution, origin bottom-left).
class Touch : public Ref {
public:
    static Touch* create();

    int getID() const { return m_id; }
    Vec2 getLocation() const { return m_location; }
    Vec2 getPreviousLocation() const { return m_previousLocation; }
    Vec2 getStartLocation() const { return m_startLocation; }
    Vec2 getLocationInView() const { return m_locationInView; }
    Vec2 getDelta() const { return m_location - m_previousLocation; }

    // The first call sets the start location too.
    void setTouchInfo(int id, const Vec2& viewPoint, const Vec2& worldPoint);

private:
    int m_id = 0;
    bool m_started = false;
    Vec2 m_location;
    Vec2 m_previousLocation;
    Vec2 m_startLocation;
    Vec2 m_locationInView;
};

}  // namespace engine
