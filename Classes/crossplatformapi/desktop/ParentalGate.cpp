#include "Classes/crossplatformapi/desktop/ParentalGate.h"

#include <algorithm>

ParentalGate::ParentalGate(const engine::Rect& button, float holdSeconds)
    : m_button(button), m_holdSeconds(holdSeconds) {}

bool ParentalGate::touchBegan(int touchId, const engine::Vec2& point) {
    if (m_passed || isHolding() || !m_button.containsPoint(point)) {
        return false;
    }
    m_holdingTouch = touchId;
    m_held = 0.0f;
    return true;
}

void ParentalGate::touchMoved(int touchId, const engine::Vec2& point) {
    if (touchId == m_holdingTouch && !m_button.containsPoint(point)) {
        release();
    }
}

void ParentalGate::touchEnded(int touchId) {
    if (touchId == m_holdingTouch) {
        release();
    }
}

void ParentalGate::touchCancelled(int touchId) {
    touchEnded(touchId);
}

void ParentalGate::update(float dt) {
    if (!isHolding() || m_passed) {
        return;
    }
    m_held += dt;
    // A millisecond of slack: frame steps of 1/60 s in float sum to just under whole seconds.
    if (m_held + 0.001f >= m_holdSeconds) {
        m_passed = true;
        m_holdingTouch = -1;
        if (m_onPassed) {
            // A copy: the callback may destroy the gate.
            auto callback = m_onPassed;
            callback();
        }
    }
}

float ParentalGate::getProgress() const {
    if (m_passed) {
        return 1.0f;
    }
    return m_holdSeconds > 0.0f ? std::clamp(m_held / m_holdSeconds, 0.0f, 1.0f) : 0.0f;
}

void ParentalGate::release() {
    // Letting go starts the count again: the time must be held in one go.
    m_holdingTouch = -1;
    m_held = 0.0f;
}
