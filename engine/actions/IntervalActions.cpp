/*
 * Turns progress t into changes of a node, and combines actions into larger ones. The simple
 * actions read the node's state in startWithTarget and compute each value from that start, so
 * startWithTarget has to run before update. Sequence, Spawn and Repeat translate their own t into
 * a t for each child, while RepeatForever passes on raw time through step. Any child may cause the
 * whole action to be stopped, which clears m_target, so the combining actions hold a reference to
 * themselves and test m_target before going on.
 */
#include "engine/actions/IntervalActions.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/Node.h"

namespace engine {
namespace {

// The difference is taken as a float, so it can be negative. With t from 0 to 1 the result stays
// between the two bytes: 255 to 0 at t = 0.5 gives 127.5, rounded to 128.
uint8_t lerpByte(uint8_t from, uint8_t to, float t) {
    return static_cast<uint8_t>(std::lround(from + (static_cast<float>(to) - from) * t));
}

}  // namespace

// Each start time is the sum of the durations before it: 1, 0 and 2 seconds give starts 0, 1, 1
// and a total of 3. Null entries are skipped in both lists, which keeps their indexes matched.
Sequence* Sequence::create(std::initializer_list<FiniteTimeAction*> actions) {
    auto* sequence = new Sequence();
    float total = 0.0f;
    for (FiniteTimeAction* action : actions) {
        if (!action) {
            continue;
        }
        sequence->m_actions.emplace_back(action);
        sequence->m_startTimes.push_back(total);
        total += action->getDuration();
    }
    sequence->initWithDuration(total);
    return autoreleased(sequence);
}

// No child is started here. update starts each one when its turn comes, so that it reads the node
// as the previous child left it.
void Sequence::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_current = 0;
    m_currentStarted = false;
}

// Only the current child can be running: earlier ones were stopped by update and later ones have
// not started.
void Sequence::stop() {
    if (m_currentStarted && m_current < m_actions.size()) {
        m_actions[m_current]->stop();
    }
    m_currentStarted = false;
    ActionInterval::stop();
}

void Sequence::update(float t) {
    // A child may stop this sequence (a call that removes the node); keep it alive meanwhile.
    RefPtr<Sequence> keepAlive(this);
    Node* target = m_target;
    const float now = t * m_duration;
    // One call can pass several children. With durations 1, 0 and 2 at now = 1.5, the first two
    // are finished in order and the third starts and gets (1.5 - 1) / 2 = 0.25.
    while (m_current < m_actions.size()) {
        FiniteTimeAction* action = m_actions[m_current].get();
        if (!m_currentStarted) {
            action->startWithTarget(target);
            m_currentStarted = true;
        }
        const float start = m_startTimes[m_current];
        const float length = action->getDuration();
        // The test on t finishes every remaining child at the end, even if rounding leaves now a
        // little short of the last end time.
        if (t >= 1.0f || now >= start + length) {
            action->update(1.0f);
            // If the child stopped the sequence during its update, Sequence::stop has already
            // stopped it, so a child's stop can run twice.
            action->stop();
            ++m_current;
            m_currentStarted = false;
            if (!m_target) {
                // Stopped from inside a child: nothing more runs.
                return;
            }
            continue;
        }
        action->update(length > 0.0f ? std::clamp((now - start) / length, 0.0f, 1.0f) : 1.0f);
        break;
    }
}

// 0 means that something may change at once, which is the answer for anything but a delay, a
// nested sequence included.
float Sequence::secondsOfNoChange() const {
    if (m_current >= m_actions.size() ||
        !dynamic_cast<const DelayTime*>(m_actions[m_current].get())) {
        return 0.0f;
    }
    // The children are driven through update(t), so the delay's own clock does not run.
    const float end = m_startTimes[m_current] + m_actions[m_current]->getDuration();
    // After a 0.5 second move, a 2 second delay ends at 2.5; with 1 second elapsed, 1.5 seconds
    // are left.
    return std::max(0.0f, end - m_elapsed);
}

Spawn* Spawn::create(std::initializer_list<FiniteTimeAction*> actions) {
    auto* spawn = new Spawn();
    float longest = 0.0f;
    for (FiniteTimeAction* action : actions) {
        if (!action) {
            continue;
        }
        spawn->m_actions.emplace_back(action);
        longest = std::max(longest, action->getDuration());
    }
    spawn->initWithDuration(longest);
    return autoreleased(spawn);
}

// All children start before any of them is updated, so they all read the same initial state of the
// node.
void Spawn::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    for (auto& action : m_actions) {
        action->startWithTarget(target);
    }
}

// update never stops a child that reaches its end, so all of them are stopped here.
void Spawn::stop() {
    for (auto& action : m_actions) {
        action->stop();
    }
    ActionInterval::stop();
}

// Each child's progress is measured against its own length: in a 2 second spawn at t = 0.25, now
// is 0.5, so a 1 second child gets 0.5. The clamp holds a shorter child at 1 once its time is
// over.
void Spawn::update(float t) {
    RefPtr<Spawn> keepAlive(this);
    const float now = t * m_duration;
    for (auto& action : m_actions) {
        const float length = action->getDuration();
        action->update(length > 0.0f ? std::clamp(now / length, 0.0f, 1.0f) : 1.0f);
        // The child just updated has stopped this spawn, so the remaining children must not run.
        if (!m_target) {
            return;
        }
    }
}

RepeatForever* RepeatForever::create(ActionInterval* action) {
    auto* repeat = new RepeatForever();
    repeat->m_inner = action;
    repeat->initWithDuration(action ? action->getDuration() : 0.0f);
    return autoreleased(repeat);
}

void RepeatForever::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    if (m_inner) {
        m_inner->startWithTarget(target);
    }
}

void RepeatForever::stop() {
    if (m_inner) {
        m_inner->stop();
    }
    ActionInterval::stop();
}

// Overrides step rather than update, because the inner action keeps its own clock and there is no
// overall end to measure t against. At most one restart happens per call.
void RepeatForever::step(float dt) {
    if (!m_inner) {
        return;
    }
    RefPtr<RepeatForever> keepAlive(this);
    m_inner->step(dt);
    // Carry the overshoot into the next round; a zero-length action restarts once per frame.
    if (m_inner->isDone() && m_target) {
        // Read before the restart, which begins a new round. An inner action of 1 second that
        // reached 1.05 starts again and is stepped by 0.05, so the rhythm does not drift with the
        // frame rate.
        const float overshoot = m_inner->getElapsed() - m_inner->getDuration();
        m_inner->startWithTarget(m_target);
        if (overshoot > 0.0f && m_inner->getDuration() > 0.0f) {
            m_inner->step(overshoot);
        }
    }
}

// A count of 0 is raised to 1. Three rounds of 0.5 seconds last 1.5 seconds.
Repeat* Repeat::create(FiniteTimeAction* action, unsigned int times) {
    auto* repeat = new Repeat();
    repeat->m_inner = action;
    repeat->m_times = std::max(1u, times);
    repeat->initWithDuration(action ? action->getDuration() * repeat->m_times : 0.0f);
    return autoreleased(repeat);
}

void Repeat::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_completed = 0;
    if (m_inner) {
        m_inner->startWithTarget(target);
    }
}

void Repeat::stop() {
    if (m_inner) {
        m_inner->stop();
    }
    ActionInterval::stop();
}

// The whole part of t * m_times says how many rounds are over, the rest is the progress of the
// current one. With 3 rounds at t = 0.5, rounds is 1.5: the first is finished, the second is
// started and gets 0.5. A long frame can finish several rounds in one call.
void Repeat::update(float t) {
    if (!m_inner) {
        return;
    }
    RefPtr<Repeat> keepAlive(this);
    const float rounds = t * m_times;
    // At t = 1 all rounds still open are completed, whatever rounding did to the product.
    while (m_completed < m_times && (rounds >= m_completed + 1 || t >= 1.0f)) {
        m_inner->update(1.0f);
        m_inner->stop();
        ++m_completed;
        if (!m_target) {
            return;
        }
        // The last round is not followed by a restart, so the inner action stays stopped.
        if (m_completed < m_times) {
            m_inner->startWithTarget(m_target);
        }
    }
    if (m_completed < m_times) {
        m_inner->update(rounds - m_completed);
    }
}

DelayTime* DelayTime::create(float duration) {
    return createdEvenIfEmpty(new DelayTime(), &DelayTime::initWithDuration, duration);
}

MoveBy* MoveBy::create(float duration, const Vec2& delta) {
    auto* action = new MoveBy();
    action->initWithDuration(duration);
    action->m_delta = delta;
    return autoreleased(action);
}

// The start is read here and not in create, so a repeated move goes on from where the node stands
// at each round.
void MoveBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_start = target ? target->getPosition() : Vec2::ZERO;
}

// Set from the start rather than added to the last position, so no error builds up; a position set
// by other code during the move is overwritten.
void MoveBy::update(float t) {
    if (m_target) {
        m_target->setPosition(m_start + m_delta * t);
    }
}

MoveTo* MoveTo::create(float duration, const Vec2& position) {
    auto* action = new MoveTo();
    action->initWithDuration(duration);
    action->m_end = position;
    return autoreleased(action);
}

// The base call has to come first, as it fills m_start. From x = 10 to x = 30 the delta is 20, and
// MoveBy::update does the rest.
void MoveTo::startWithTarget(Node* target) {
    MoveBy::startWithTarget(target);
    m_delta = m_end - m_start;
}

ScaleTo* ScaleTo::create(float duration, float scale) {
    return create(duration, scale, scale);
}

ScaleTo* ScaleTo::create(float duration, float scaleX, float scaleY) {
    auto* action = new ScaleTo();
    action->initWithDuration(duration);
    action->m_endX = scaleX;
    action->m_endY = scaleY;
    return autoreleased(action);
}

void ScaleTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    if (target) {
        m_startX = target->getScaleX();
        m_startY = target->getScaleY();
    }
}

void ScaleTo::update(float t) {
    if (m_target) {
        m_target->setScaleX(m_startX + (m_endX - m_startX) * t);
        m_target->setScaleY(m_startY + (m_endY - m_startY) * t);
    }
}

ScaleBy* ScaleBy::create(float duration, float scale) {
    return create(duration, scale, scale);
}

ScaleBy* ScaleBy::create(float duration, float scaleX, float scaleY) {
    auto* action = new ScaleBy();
    action->initWithDuration(duration);
    action->m_factorX = scaleX;
    action->m_factorY = scaleY;
    return autoreleased(action);
}

// The end is computed after the base has read the current scale: 2 with factor 1.5 ends at 3, and
// a second run ends at 4.5.
void ScaleBy::startWithTarget(Node* target) {
    ScaleTo::startWithTarget(target);
    m_endX = m_startX * m_factorX;
    m_endY = m_startY * m_factorY;
}

RotateBy* RotateBy::create(float duration, float degrees) {
    auto* action = new RotateBy();
    action->initWithDuration(duration);
    action->m_delta = degrees;
    return autoreleased(action);
}

void RotateBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_start = target ? target->getRotation() : 0.0f;
}

// From 30 degrees with a delta of 90, t = 0.5 sets 75.
void RotateBy::update(float t) {
    if (m_target) {
        m_target->setRotation(m_start + m_delta * t);
    }
}

FadeTo* FadeTo::create(float duration, uint8_t opacity) {
    auto* action = new FadeTo();
    action->initWithDuration(duration);
    action->m_to = opacity;
    return autoreleased(action);
}

void FadeTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_from = target ? target->getOpacity() : 255;
}

void FadeTo::update(float t) {
    if (m_target) {
        m_target->setOpacity(lerpByte(m_from, m_to, t));
    }
}

// Only the end value is fixed; the fade starts from the opacity the node has at that moment, so a
// node already at 255 does not change.
FadeIn* FadeIn::create(float duration) {
    auto* action = new FadeIn();
    action->initWithDuration(duration);
    action->m_to = 255;
    return autoreleased(action);
}

FadeOut* FadeOut::create(float duration) {
    auto* action = new FadeOut();
    action->initWithDuration(duration);
    action->m_to = 0;
    return autoreleased(action);
}

TintTo* TintTo::create(float duration, uint8_t red, uint8_t green, uint8_t blue) {
    auto* action = new TintTo();
    action->initWithDuration(duration);
    action->m_to = {red, green, blue};
    return autoreleased(action);
}

// The starting colour is taken from the node at each start; white only stands in when there is no
// target.
void TintTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_from = target ? target->getColor() : Color3B::WHITE;
}

void TintTo::update(float t) {
    if (m_target) {
        m_target->setColor({lerpByte(m_from.r, m_to.r, t), lerpByte(m_from.g, m_to.g, t),
                            lerpByte(m_from.b, m_to.b, t)});
    }
}

}  // namespace engine
