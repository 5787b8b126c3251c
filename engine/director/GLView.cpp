#include "engine/director/GLView.h"

#include <algorithm>

#include "engine/director/Director.h"
#include "engine/input/TouchTracker.h"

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
    m_scale =
        std::max(m_frameSize.width / m_designSize.width, m_frameSize.height / m_designSize.height);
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

void GLView::handleTouches(TouchPhase phase, int count, const int ids[], const float xs[],
                           const float ys[]) {
    TouchTracker* tracker = Director::getInstance()->getTouchTracker();
    for (int i = 0; i < count; ++i) {
        const Vec2 framePoint(xs[i], ys[i]);
        tracker->handle(phase, ids[i], framePoint, convertFramePointToWorld(framePoint));
    }
}

void GLView::handleTouchesBegin(int count, const int ids[], const float xs[], const float ys[]) {
    handleTouches(TouchPhase::Began, count, ids, xs, ys);
}

void GLView::handleTouchesMove(int count, const int ids[], const float xs[], const float ys[]) {
    handleTouches(TouchPhase::Moved, count, ids, xs, ys);
}

void GLView::handleTouchesEnd(int count, const int ids[], const float xs[], const float ys[]) {
    handleTouches(TouchPhase::Ended, count, ids, xs, ys);
}

void GLView::handleTouchesCancel(int count, const int ids[], const float xs[], const float ys[]) {
    handleTouches(TouchPhase::Cancelled, count, ids, xs, ys);
}

void GLView::resetTouches() {
    Director::getInstance()->getTouchTracker()->reset();
}

}  // namespace engine
