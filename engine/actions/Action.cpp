/*
 * Turns stepped time into progress for actions. An interval adds up dt and hands update a fraction
 * of its duration, while an instant goes to 1 on its first step. Starting again resets that
 * progress, so the same object can be rerun.
 */
#include "engine/actions/Action.h"

#include <algorithm>

namespace engine {
namespace {
// Same slack as the scheduler's: sums of 1/60 s steps should finish on the expected frame.
constexpr float kDoneEpsilon = 1e-5f;
}  // namespace

void Action::startWithTarget(Node* target) {
    m_target = target;
}

void Action::stop() {
    m_target = nullptr;
}

void Action::step(float) {}

void Action::update(float) {}

bool ActionInterval::initWithDuration(float duration) {
    m_duration = std::max(0.0f, duration);
    m_elapsed = 0.0f;
    return true;
}

void ActionInterval::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    m_elapsed = 0.0f;
}

bool ActionInterval::isDone() const {
    return m_elapsed + kDoneEpsilon >= m_duration;
}

void ActionInterval::step(float dt) {
    m_elapsed += dt;
    float t = 1.0f;
    if (m_duration > 0.0f) {
        // Shares isDone's slack, so the finishing step passes exactly 1: with duration 0.5,
        // elapsed 0.499995 gives 1, not 0.99999.
        t = m_elapsed + kDoneEpsilon >= m_duration ? 1.0f
                                                   : std::clamp(m_elapsed / m_duration, 0.0f, 1.0f);
    }
    update(t);
}

void ActionInstant::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    m_done = false;
}

void ActionInstant::step(float) {
    m_done = true;
    update(1.0f);
}

}  // namespace engine
