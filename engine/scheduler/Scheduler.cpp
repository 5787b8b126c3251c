/*
 * Keeps a list of timers and walks it on each update, advancing the timers of unpaused targets and
 * running the callbacks that have come due. update() decides when a timer is due and fire() does
 * the bookkeeping and the call. Pause state sits beside the list, in a map keyed by target.
 * Scheduling and unscheduling end by pruning that map; a prune asked for from inside a callback
 * does nothing, and update() makes up for it after the walk.
 */
#include "engine/scheduler/Scheduler.h"

#include <algorithm>
#include <limits>

namespace engine {
namespace {
// Frame times are sums of floats; without this slack a 1 s timer driven by 1/60 s steps could
// fire a frame late.
constexpr double kTimeEpsilon = 1e-6;
}  // namespace

Scheduler::Timers::Entry* Scheduler::find(void* target, const std::string& key) {
    return m_timers.find([&](const Timer& t) { return t.target == target && t.key == key; });
}

const Scheduler::Timers::Entry* Scheduler::find(void* target, const std::string& key) const {
    return const_cast<Scheduler*>(this)->find(target, key);
}

void Scheduler::schedule(SchedulerCallback callback, void* target, float interval,
                         unsigned int repeat, float delay, bool paused, const std::string& key) {
    if (Timers::Entry* existing = find(target, key)) {
        m_timers.remove(*existing);
    }
    // Pruning waits until the new timer is in the list, so a target whose only timer was just
    // replaced keeps its pause state. An entry left by pauseTarget() also wins over `paused`.
    if (!m_pausedTargets.count(target)) {
        m_pausedTargets[target] = paused;
    }
    Timer timer;
    timer.target = target;
    timer.key = key;
    timer.callback = std::move(callback);
    // A negative interval becomes 0, which means every update. Left negative, the firing times in
    // update() would run backwards and its catch-up loop might never end.
    timer.interval = std::max(0.0f, interval);
    timer.delay = std::max(0.0f, delay);
    timer.repeat = repeat;
    m_timers.add(std::move(timer));
    forgetTargetsWithoutTimers();
}

void Scheduler::unschedule(const std::string& key, void* target) {
    if (Timers::Entry* timer = find(target, key)) {
        m_timers.remove(*timer);
    }
    forgetTargetsWithoutTimers();
}

void Scheduler::unscheduleAllForTarget(void* target) {
    m_timers.removeIf([&](const Timer& t) { return t.target == target; });
    forgetTargetsWithoutTimers();
}

void Scheduler::unscheduleAll() {
    m_timers.removeIf([](const Timer&) { return true; });
    forgetTargetsWithoutTimers();
}

bool Scheduler::isScheduled(const std::string& key, void* target) const {
    return find(target, key) != nullptr;
}

void Scheduler::pauseTarget(void* target) {
    m_pausedTargets[target] = true;
}

void Scheduler::resumeTarget(void* target) {
    // A lookup rather than operator[], so resuming an unknown target adds no entry.
    auto it = m_pausedTargets.find(target);
    if (it != m_pausedTargets.end()) {
        it->second = false;
    }
}

bool Scheduler::isTargetPaused(void* target) const {
    auto it = m_pausedTargets.find(target);
    return it != m_pausedTargets.end() && it->second;
}

void Scheduler::update(float dt) {
    m_firedInLastUpdate = 0;
    // The walk passes by timers scheduled from the callbacks, and keeps each timer's storage
    // (its callback included) until it ends, whatever the callbacks unschedule.
    m_timers.walk([&](Timers::Entry& entry) {
        Timer& timer = *entry;
        if (isTargetPaused(timer.target)) {
            return;
        }
        // Time is added only while the target is unpaused, so a pause pushes later firings back by
        // its own length.
        timer.elapsed += dt;
        if (timer.interval == 0.0) {
            // Every frame, once the delay (if any) has passed.
            if (timer.timesFired == 0 && timer.elapsed + kTimeEpsilon < timer.delay) {
                return;
            }
            fire(entry, timer.elapsed);
            return;
        }
        // Firing times are worked out from the count, not from the last frame, so lateness does
        // not build up. With interval 0.5, no delay and one update of 1.2 s, it fires for 0.5 and
        // 1.0, then stops at 1.5.
        for (;;) {
            const double firstFire = timer.delay > 0.0 ? timer.delay : timer.interval;
            const double nextFire = firstFire + timer.interval * timer.timesFired;
            if (timer.elapsed + kTimeEpsilon < nextFire) {
                break;
            }
            fire(entry, nextFire);
            // The callback or the last repeat may have removed the timer, or the callback may have
            // paused the target. After a pause the firings still due are kept, and run on the
            // first update after the resume.
            if (entry.isRemoved() || isTargetPaused(timer.target)) {
                break;
            }
        }
    });
    forgetTargetsWithoutTimers();
}

double Scheduler::secondsUntilNextFiring() const {
    double soonest = std::numeric_limits<double>::infinity();
    m_timers.forEach([&](const Timer& timer) {
        if (isTargetPaused(timer.target)) {
            return;
        }
        // The same rule as update(): every update once the delay is over, or at the first
        // firing time plus whole intervals.
        double nextFire = timer.delay;
        if (timer.interval == 0.0) {
            if (timer.timesFired > 0) {
                soonest = 0.0;
                return;
            }
        } else {
            const double firstFire = timer.delay > 0.0 ? timer.delay : timer.interval;
            nextFire = firstFire + timer.interval * timer.timesFired;
        }
        // The slack is taken off here too, so a step of exactly this length passes the test in
        // update(). The floor of 0 covers firings already overdue.
        soonest = std::min(soonest, std::max(0.0, nextFire - timer.elapsed - kTimeEpsilon));
    });
    return soonest;
}

void Scheduler::fire(Timers::Entry& entry, double fireTime) {
    Timer& timer = *entry;
    const double sinceLast = fireTime - timer.lastFireTime;
    timer.lastFireTime = fireTime;
    ++timer.timesFired;
    ++m_firedInLastUpdate;
    // With repeat 2, the third firing makes 3 > 2 and removes the timer. This happens before the
    // call below, which therefore relies on the walk keeping removed entries alive.
    if (timer.repeat != REPEAT_FOREVER && timer.timesFired > timer.repeat) {
        m_timers.remove(entry);
    }
    timer.callback(static_cast<float>(sinceLast));
}

void Scheduler::forgetTargetsWithoutTimers() {
    // An update that is walking the timers comes back here when it ends.
    if (m_timers.isWalking()) {
        return;
    }
    // A target dropped here loses its paused state, so its next schedule() call starts from its
    // own `paused` argument.
    for (auto target = m_pausedTargets.begin(); target != m_pausedTargets.end();) {
        const bool hasTimers =
            m_timers.find([&](const Timer& t) { return t.target == target->first; }) != nullptr;
        target = hasTimers ? std::next(target) : m_pausedTargets.erase(target);
    }
}

}  // namespace engine
