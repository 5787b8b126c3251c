#pragma once

#include "engine/base/Geometry.h"

namespace engine {

// The view onto the frame (the window or the off-screen screen), in pixels.
//
// The design resolution R is fitted with a no-border policy: one scale,
// max(frame.w / R.w, frame.h / R.h); the scaled design area is centred on the frame and what
// does not fit is cut off equally on both sides. The visible size is frame / scale and the
// visible origin is half the cut-off, in points. Before a design resolution is set, R is the
// frame size. Touches are the platform's (engine/platform/PlatformInbox), which converts them
// with convertFramePointToWorld.
class GLView {
public:
    GLView() = default;
    GLView(const GLView&) = delete;
    GLView& operator=(const GLView&) = delete;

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

private:
    void updateScale();

    Size m_frameSize;
    Size m_designSize;
    bool m_designSizeSet = false;
    float m_scale = 1.0f;
};

}  // namespace engine
