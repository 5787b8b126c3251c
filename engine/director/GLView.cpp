#include "engine/director/GLView.h"

#include <algorithm>

#include "engine/director/Director.h"
#include "engine/input/Touch.h"
#include "engine/input/TouchDispatcher.h"

namespace engine {

GLView::~GLView() {
    resetTouches();
}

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

void GLView::handleTouchesBegin(int count, const int ids[], const float xs[], const float ys[]) {
    handleTouches(Phase::Began, count, ids, xs, ys);
}

void GLView::handleTouchesMove(int count, const int ids[], const float xs[], const float ys[]) {
    handleTouches(Phase::Moved, count, ids, xs, ys);
}

void GLView::handleTouchesEnd(int count, const int ids[], const float xs[], const float ys[]) {
    handleTouches(Phase::Ended, count, ids, xs, ys);
}

void GLView::handleTouchesCancel(int count, const int ids[], const float xs[], const float ys[]) {
    handleTouches(Phase::Cancelled, count, ids, xs, ys);
}

void GLView::handleTouches(Phase phase, int count, const int ids[], const float xs[],
                           const float ys[]) {
    std::vector<RefPtr<Touch>> held;
    std::vector<Touch*> touches;
    for (int i = 0; i < count; ++i) {
        const Vec2 viewPoint(xs[i], ys[i]);
        auto it = m_touches.find(ids[i]);
        Touch* touch = nullptr;
        if (phase == Phase::Began) {
            if (it != m_touches.end()) {
                continue;
            }
            touch = new Touch();
            m_touches[ids[i]] = touch;  // the map keeps the first reference
        } else {
            if (it == m_touches.end()) {
                continue;
            }
            touch = it->second;
        }
        touch->setTouchInfo(ids[i], viewPoint, convertFramePointToWorld(viewPoint));
        held.emplace_back(touch);
        touches.push_back(touch);
        if (phase == Phase::Ended || phase == Phase::Cancelled) {
            m_touches.erase(ids[i]);
            touch->release();  // `held` keeps it alive through the dispatch
        }
    }
    if (touches.empty()) {
        return;
    }
    TouchDispatcher* dispatcher = Director::getInstance()->getTouchDispatcher();
    switch (phase) {
        case Phase::Began:
            dispatcher->touchesBegan(touches);
            break;
        case Phase::Moved:
            dispatcher->touchesMoved(touches);
            break;
        case Phase::Ended:
            dispatcher->touchesEnded(touches);
            break;
        case Phase::Cancelled:
            dispatcher->touchesCancelled(touches);
            break;
    }
}

void GLView::resetTouches() {
    for (auto& entry : m_touches) {
        entry.second->release();
    }
    m_touches.clear();
}

}  // namespace engine
