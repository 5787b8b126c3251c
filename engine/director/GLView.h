#pragma once

#include <map>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/base/RefPtr.h"

namespace engine {

class Touch;

// The view onto the frame (the window or the off-screen screen), in pixels.
//
// The design resolution R is fitted with a no-border policy: one scale,
// max(frame.w / R.w, frame.h / R.h); the scaled design area is centred on the frame and what
// does not fit is cut off equally on both sides. The visible size is frame / scale and the
// visible origin is half the cut-off, in points. Before a design resolution is set, R is the
// frame size.
class GLView {
public:
    GLView() = default;
    GLView(const GLView&) = delete;
    GLView& operator=(const GLView&) = delete;
    ~GLView();

    void setFrameSize(float width, float height);
    const Size& getFrameSize() const { return m_frameSize; }
    void setDesignResolutionSize(float width, float height);
    const Size& getDesignResolutionSize() const { return m_designSize; }
    float getScaleX() const { return m_scale; }
    float getScaleY() const { return m_scale; }
    Size getVisibleSize() const;
    Vec2 getVisibleOrigin() const;

    // A frame pixel (origin top-left, y down) as a world point.
    Vec2 convertFramePointToWorld(const Vec2& framePoint) const;

    // Touches in frame pixels, origin top-left, y down; sent to the director's TouchDispatcher.
    // A begin for an id already down, or a move or end for an id that is not down, is ignored.
    void handleTouchesBegin(int count, const int ids[], const float xs[], const float ys[]);
    void handleTouchesMove(int count, const int ids[], const float xs[], const float ys[]);
    void handleTouchesEnd(int count, const int ids[], const float xs[], const float ys[]);
    void handleTouchesCancel(int count, const int ids[], const float xs[], const float ys[]);
    // Forgets every touch that is down without telling anyone.
    void resetTouches();

private:
    enum class Phase { Began, Moved, Ended, Cancelled };
    void handleTouches(Phase phase, int count, const int ids[], const float xs[], const float ys[]);
    void updateScale();

    Size m_frameSize;
    Size m_designSize;
    bool m_designSizeSet = false;
    float m_scale = 1.0f;
    std::map<int, Touch*> m_touches;  // each retained while down
};

}  // namespace engine
