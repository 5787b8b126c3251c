/*
 * Declares the actions that take time: those that combine other actions and those that change one
 * property of a node. Combining actions hold references to their children and drive them, so a
 * child should not also be run on its own. The property actions share a pattern in which
 * startWithTarget captures the start value and update blends from it by t. Several of them differ
 * from their base class only in how the end value is found.
 */
#pragma once

#include <algorithm>

#include <cstdint>
#include <initializer_list>
#include <vector>

#include "engine/actions/Action.h"
#include "engine/base/Color.h"
#include "engine/base/Geometry.h"
#include "engine/base/RefPtr.h"

namespace engine {

// Runs its actions one after the other. Instant actions at a boundary run in order on the
// frame that reaches it.
class Sequence : public ActionInterval {
public:
    static Sequence* create(std::initializer_list<FiniteTimeAction*> actions);
    // Lets callers list actions of different types without braces; each pointer must convert to
    // FiniteTimeAction*. The braces inside select the overload above, so no closing null is
    // needed.
    template <typename... Actions>
    static Sequence* create(FiniteTimeAction* first, Actions*... rest) {
        return create({first, rest...});
    }
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;
    // What is left of a delay it is in (a call after it changes things only at its end).
    float secondsOfNoChange() const override;

private:
    std::vector<RefPtr<FiniteTimeAction>> m_actions;
    // Seconds from the start of the sequence, one entry for each entry of m_actions.
    std::vector<float> m_startTimes;
    // Equals m_actions.size() once all children have finished.
    size_t m_current = 0;
    // Tells whether m_actions[m_current] has been started and still needs a stop.
    bool m_currentStarted = false;
};

// Runs its actions together; lasts as long as the longest.
class Spawn : public ActionInterval {
public:
    static Spawn* create(std::initializer_list<FiniteTimeAction*> actions);
    template <typename... Actions>
    static Spawn* create(FiniteTimeAction* first, Actions*... rest) {
        return create({first, rest...});
    }
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;

private:
    std::vector<RefPtr<FiniteTimeAction>> m_actions;
};

// Restarts its action each time it finishes, never done.
class RepeatForever : public ActionInterval {
public:
    static RepeatForever* create(ActionInterval* action);
    void startWithTarget(Node* target) override;
    void stop() override;
    void step(float dt) override;
    // The end of a round is handled inside step, so this action runs until it is removed or
    // stopped.
    bool isDone() const override { return false; }

    // The inner action is stepped directly, so its own clock is the one that counts.
    float secondsOfNoChange() const override {
        return m_inner ? m_inner->secondsOfNoChange() : 0.0f;
    }

private:
    RefPtr<ActionInterval> m_inner;
};

// Runs its action `times` times.
class Repeat : public ActionInterval {
public:
    static Repeat* create(FiniteTimeAction* action, unsigned int times);
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;

private:
    RefPtr<FiniteTimeAction> m_inner;
    unsigned int m_times = 1;
    // Rounds finished since the last start; never more than m_times.
    unsigned int m_completed = 0;
};

// Lets time pass without touching the target. Sequence looks for this type to tell how long
// nothing will change.
class DelayTime : public ActionInterval {
public:
    static DelayTime* create(float duration);
    void update(float) override {}
    // Valid when the delay is stepped itself; inside a Sequence its clock stands still and the
    // sequence does the sum.
    float secondsOfNoChange() const override { return std::max(0.0f, m_duration - m_elapsed); }
};

// Moves the target by an offset from wherever it stands when the action starts.
class MoveBy : public ActionInterval {
public:
    static MoveBy* create(float duration, const Vec2& delta);
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    Vec2 m_delta;
    Vec2 m_start;
};

// Moves to a fixed position by turning it into an offset at each start, then using MoveBy's
// update.
class MoveTo : public MoveBy {
public:
    static MoveTo* create(float duration, const Vec2& position);
    void startWithTarget(Node* target) override;

private:
    Vec2 m_end;
};

// Scales from the current scale to a given one, each axis on its own.
class ScaleTo : public ActionInterval {
public:
    static ScaleTo* create(float duration, float scale);
    static ScaleTo* create(float duration, float scaleX, float scaleY);
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    float m_startX = 1.0f, m_startY = 1.0f;
    float m_endX = 1.0f, m_endY = 1.0f;
};

// Multiplies the scale found at the start; the inherited end values are overwritten at each start.
class ScaleBy : public ScaleTo {
public:
    static ScaleBy* create(float duration, float scale);
    static ScaleBy* create(float duration, float scaleX, float scaleY);
    void startWithTarget(Node* target) override;

private:
    float m_factorX = 1.0f, m_factorY = 1.0f;
};

// Turns by a number of degrees relative to the rotation at the start; a negative value turns the
// other way.
class RotateBy : public ActionInterval {
public:
    static RotateBy* create(float duration, float degrees);
    void startWithTarget(Node* target) override;
    void update(float t) override;

private:
    float m_delta = 0.0f;
    float m_start = 0.0f;
};

// Blends the opacity from its current value to m_to, both from 0 to 255.
class FadeTo : public ActionInterval {
public:
    static FadeTo* create(float duration, uint8_t opacity);
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    uint8_t m_from = 255;
    uint8_t m_to = 255;
};

class FadeIn : public FadeTo {
public:
    static FadeIn* create(float duration);
};

// Ends at opacity 0; the node stays in the scene and its visible flag is not changed.
class FadeOut : public FadeTo {
public:
    static FadeOut* create(float duration);
};

// Blends the three colour channels separately and leaves opacity alone.
class TintTo : public ActionInterval {
public:
    static TintTo* create(float duration, uint8_t red, uint8_t green, uint8_t blue);
    void startWithTarget(Node* target) override;
    void update(float t) override;

private:
    Color3B m_from;
    Color3B m_to;
};

}  // namespace engine
