#pragma once

#include <functional>

#include "engine/base/Geometry.h"

// The grown-up check in front of outbound pages: the button must be held down for a few
// seconds without the finger leaving it. A tap, or a finger that slides off, does nothing.
// Points are in whatever space the button rectangle is given in.
class ParentalGate {
public:
    static constexpr float HOLD_SECONDS = 3.0f;

    explicit ParentalGate(const engine::Rect& button, float holdSeconds = HOLD_SECONDS);

    // Runs once, from update, when the hold is complete.
    void setPassedCallback(std::function<void()> callback) { m_onPassed = std::move(callback); }

    // True when the touch starts a hold (it began on the button and no other finger holds it).
    bool touchBegan(int touchId, const engine::Vec2& point);
    void touchMoved(int touchId, const engine::Vec2& point);
    void touchEnded(int touchId);
    void touchCancelled(int touchId);
    void update(float dt);

    const engine::Rect& getButtonRect() const { return m_button; }
    bool isHolding() const { return m_holdingTouch >= 0; }
    bool isPassed() const { return m_passed; }
    // 0 to 1 of the hold done.
    float getProgress() const;

private:
    void release();

    engine::Rect m_button;
    float m_holdSeconds;
    float m_held = 0.0f;
    int m_holdingTouch = -1;
    bool m_passed = false;
    std::function<void()> m_onPassed;
};
