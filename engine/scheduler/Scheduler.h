#pragma once

#include <functional>
#include <string>
#include <unordered_map>

#include "engine/base/DispatchList.h"

namespace engine {

using SchedulerCallback = std::function<void(float dt)>;

// Timers on the director's frame time. A timer belongs to a target (any pointer, usually a
// node) and is named by a key; (target, key) identifies it. The director owns the scheduler
// and calls update(dt) once per frame.
//
// Timing: a timer with interval 0 fires on every update. Otherwise it first fires once `delay`
// seconds have passed (or `interval` when delay is 0), then every `interval`, `repeat + 1`
// times in all (REPEAT_FOREVER for no end). A frame long enough to cover several firings fires
// them all. Each call receives the time since the timer last fired (or was scheduled).
//
// Callbacks may schedule, unschedule, pause or resume anything, themselves included; a timer
// scheduled during an update first fires on a later update.
class Scheduler {
public:
    static constexpr unsigned int REPEAT_FOREVER = 0xffffffffu;

    Scheduler() = default;
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    // Scheduling an existing (target, key) replaces its timing and callback. `paused` applies
    // only when the target has no timers yet; otherwise the target's current state holds.
    void schedule(SchedulerCallback callback, void* target, float interval, unsigned int repeat,
                  float delay, bool paused, const std::string& key);
    void unschedule(const std::string& key, void* target);
    void unscheduleAllForTarget(void* target);
    void unscheduleAll();
    bool isScheduled(const std::string& key, void* target) const;

    // A paused target's timers keep their progress and fire nothing until resumed.
    void pauseTarget(void* target);
    void resumeTarget(void* target);
    bool isTargetPaused(void* target) const;

    void update(float dt);

    // Seconds of frame time from now until the next update that fires a timer: 0 when a timer
    // fires on every update, infinity when none is left to fire. Paused targets' timers wait
    // for their resume and do not count.
    double secondsUntilNextFiring() const;
    // How many timer callbacks the last update ran.
    int getFiredInLastUpdate() const { return m_firedInLastUpdate; }

private:
    struct Timer {
        void* target = nullptr;
        std::string key;
        SchedulerCallback callback;
        double interval = 0.0;
        double delay = 0.0;
        unsigned int repeat = 0;
        unsigned int timesFired = 0;
        double elapsed = 0.0;       // since scheduling
        double lastFireTime = 0.0;  // elapsed at the last firing (or 0)
    };
    using Timers = DispatchList<Timer>;

    Timers::Entry* find(void* target, const std::string& key);
    const Timers::Entry* find(void* target, const std::string& key) const;
    // Forgets the paused state of targets that have no timers left.
    void forgetTargetsWithoutTimers();
    void fire(Timers::Entry& timer, double fireTime);

    Timers m_timers;                                  // in scheduling order
    std::unordered_map<void*, bool> m_pausedTargets;  // targets with timers: paused or not
    int m_firedInLastUpdate = 0;
};

}  // namespace engine
