/*
 * Moves a node by the progress gained since the previous update, counted afresh from each start.
 */
#include "Classes/Layers/TraySlide.h"

#include "engine/scene/Node.h"

TraySlide* TraySlide::create(float duration, const engine::Vec2& delta) {
    auto* slide = new TraySlide();
    slide->initWithDuration(duration);
    slide->m_delta = delta;
    return engine::autoreleased(slide);
}

void TraySlide::startWithTarget(engine::Node* target) {
    engine::ActionInterval::startWithTarget(target);
    m_done = 0.0f;
}

void TraySlide::update(float t) {
    if (!m_target) {
        return;
    }
    // With m_delta (100, 0), t of 0.25 then 1 adds 25, then 75.
    m_target->setPosition(m_target->getPosition() + m_delta * (t - m_done));
    m_done = t;
}
