/*
 * Derives one scale from the frame and design sizes whenever either is set; the visible area and
 * the point conversion are computed from it on each call, so they follow later resizes.
 */
#include "engine/director/GLView.h"

#include <algorithm>

namespace engine {

void GLView::setFrameSize(float width, float height) {
    m_frameSize = Size(width, height);
    if (!m_designSizeSet) {
        m_designSize = m_frameSize;
    }
    updateScale();
}

void GLView::setDesignResolutionSize(float width, float height) {
    if (width <= 0.0f || height <= 0.0f) {
        return;
    }
    m_designSize = Size(width, height);
    m_designSizeSet = true;
    updateScale();
}

void GLView::updateScale() {
    if (m_designSize.width <= 0.0f || m_designSize.height <= 0.0f) {
        m_scale = 1.0f;
        return;
    }
    // A 960x640 design in a 1920x1080 frame gives max(2, 1.6875) = 2, so 960x540 points are
    // visible, starting at (0, 50).
    m_scale =
        std::max(m_frameSize.width / m_designSize.width, m_frameSize.height / m_designSize.height);
    // A zero-sized frame gives 0 here, and the conversions below divide by the scale.
    if (m_scale <= 0.0f) {
        m_scale = 1.0f;
    }
}

Size GLView::getVisibleSize() const {
    return Size(m_frameSize.width / m_scale, m_frameSize.height / m_scale);
}

Vec2 GLView::getVisibleOrigin() const {
    const Size visible = getVisibleSize();
    return Vec2((m_designSize.width - visible.width) * 0.5f,
                (m_designSize.height - visible.height) * 0.5f);
}

Vec2 GLView::convertFramePointToWorld(const Vec2& framePoint) const {
    const Vec2 origin = getVisibleOrigin();
    return Vec2(origin.x + framePoint.x / m_scale,
                origin.y + (m_frameSize.height - framePoint.y) / m_scale);
}

}  // namespace engine
