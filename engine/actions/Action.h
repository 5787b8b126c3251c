#pragma once

#include "engine/base/Ref.h"

namespace engine {

class Node;

// Something that changes a node over time. The action manager starts an action on its target,
// steps it every frame with the frame's dt, and stops and drops it once it is done. An action
// does not retain its target: the node removes its actions when it is cleaned up or dies.
class Action : public Ref {
public:
    static constexpr int INVALID_TAG = -1;

    virtual void startWithTarget(Node* target);
    virtual void stop();
    virtual bool isDone() const { return true; }
    // Advances by dt seconds.
    virtual void step(float dt);
    // Applies the state at progress t in [0, 1].
    virtual void update(float t);
    // Seconds of stepping from now during which the action changes nothing on screen (it
    // only waits): 0 unless it knows better, as delays do.
    virtual float secondsOfNoChange() const { return 0.0f; }

    Node* getTarget() const { return m_target; }
    int getTag() const { return m_tag; }
    void setTag(int tag) { m_tag = tag; }

protected:
    Action() = default;
    Node* m_target = nullptr;
    int m_tag = INVALID_TAG;
};

// An action with a length in seconds (0 for the instant ones).
class FiniteTimeAction : public Action {
public:
    float getDuration() const { return m_duration; }
    void setDuration(float duration) { m_duration = duration; }

protected:
    float m_duration = 0.0f;
};

// An action that spreads update(0..1) over its duration. The first step after the action
// starts already advances by its dt, so an action of d seconds started before frame k is done
// after the frame at which d seconds have been stepped.
class ActionInterval : public FiniteTimeAction {
public:
    bool isDone() const override;
    void step(float dt) override;
    void startWithTarget(Node* target) override;
    float getElapsed() const { return m_elapsed; }

protected:
    bool initWithDuration(float duration);
    float m_elapsed = 0.0f;
};

// An action that happens at once, on its first step.
class ActionInstant : public FiniteTimeAction {
public:
    bool isDone() const override { return m_done; }
    void step(float dt) override;
    void startWithTarget(Node* target) override;

private:
    bool m_done = false;
};

}  // namespace engine
