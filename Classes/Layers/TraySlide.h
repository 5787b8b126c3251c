#pragma once

#include "engine/actions/Action.h"
#include "engine/base/Geometry.h"

// A relative move over a duration that adds each step's share of the move to wherever the
// target is now, so that a second slide started while one is still running adds up with it
// instead of fighting over the position.
class TraySlide : public engine::ActionInterval {
public:
    static TraySlide* create(float duration, const engine::Vec2& delta);

    void startWithTarget(engine::Node* target) override;
    void update(float t) override;

protected:
    TraySlide() = default;

private:
    engine::Vec2 m_delta;
    float m_done = 0.0f;  // the share of the move already applied
};
