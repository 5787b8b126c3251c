#include "engine/scheduler/Scheduler.h"

#include <algorithm>
#include <limits>

namespace engine {
namespace {
// Frame times are sums of floats; without this slack a 1 s timer driven by 1/60 s steps could
// fire a frame late.
constexpr double kTimeEpsilon = 1e-6;
}  // namespace

Scheduler::~Scheduler() {
    for (Timer* timer : m_timers) {
        delete timer;
    }
}

Scheduler::Timer* Scheduler::find(void* target, const std::string& key) {
    for (Timer* timer : m_timers) {
        if (!timer->removed && timer->target == target && timer->key == key) {
            return timer;
        }
    }
    return nullptr;
}

const Scheduler::Timer* Scheduler::find(void* target, const std::string& key) const {
    return const_cast<Scheduler*>(this)->find(target, key);
}

void Scheduler::schedule(SchedulerCallback callback, void* target, float interval,
                         unsigned int repeat, float delay, bool paused, const std::string& key) {
    if (Timer* existing = find(target, key)) {
        existing->removed = true;
    }
    if (!m_pausedTargets.count(target)) {
        m_pausedTargets[target] = paused;
    }
    auto* timer = new Timer();
    timer->target = target;
    timer->key = key;
    timer->callback = std::move(callback);
    timer->interval = std::max(0.0f, interval);
    timer->delay = std::max(0.0f, delay);
    timer->repeat = repeat;
    timer->fresh = m_updating;
    m_timers.push_back(timer);
    if (!m_updating) {
        removeMarked();
    }
}

void Scheduler::unschedule(const std::string& key, void* target) {
    if (Timer* timer = find(target, key)) {
        timer->removed = true;
    }
    if (!m_updating) {
        removeMarked();
    }
}

void Scheduler::unscheduleAllForTarget(void* target) {
    for (Timer* timer : m_timers) {
        if (timer->target == target) {
            timer->removed = true;
        }
    }
    if (!m_updating) {
        removeMarked();
    }
}

void Scheduler::unscheduleAll() {
    for (Timer* timer : m_timers) {
        timer->removed = true;
    }
    if (!m_updating) {
        removeMarked();
    }
}

bool Scheduler::isScheduled(const std::string& key, void* target) const {
    return find(target, key) != nullptr;
}

void Scheduler::pauseTarget(void* target) {
    m_pausedTargets[target] = true;
}

void Scheduler::resumeTarget(void* target) {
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
    m_updating = true;
    m_firedInLastUpdate = 0;
    // Index loop: callbacks may append timers (they are marked fresh and skipped). Timers are
    // only freed in removeMarked(), after the loop, so `timer` stays valid throughout.
    for (size_t i = 0; i < m_timers.size(); ++i) {
        Timer* timer = m_timers[i];
        if (timer->removed || timer->fresh || isTargetPaused(timer->target)) {
            continue;
        }
        timer->elapsed += dt;
        if (timer->interval == 0.0) {
            // Every frame, once the delay (if any) has passed.
            if (timer->timesFired == 0 && timer->elapsed + kTimeEpsilon < timer->delay) {
                continue;
            }
            fire(*timer, timer->elapsed);
            continue;
        }
        for (;;) {
            const double firstFire = timer->delay > 0.0 ? timer->delay : timer->interval;
            const double nextFire = firstFire + timer->interval * timer->timesFired;
            if (timer->elapsed + kTimeEpsilon < nextFire) {
                break;
            }
            fire(*timer, nextFire);
            if (timer->removed || isTargetPaused(timer->target)) {
                break;
            }
        }
    }
    for (Timer* timer : m_timers) {
        timer->fresh = false;
    }
    m_updating = false;
    removeMarked();
}

double Scheduler::secondsUntilNextFiring() const {
    double soonest = std::numeric_limits<double>::infinity();
    for (const Timer* timer : m_timers) {
        if (timer->removed || isTargetPaused(timer->target)) {
            continue;
        }
        // The same rule as update(): every update once the delay is over, or at the first
        // firing time plus whole intervals.
        double nextFire = timer->delay;
        if (timer->interval == 0.0) {
            if (timer->timesFired > 0) {
                return 0.0;
            }
        } else {
            const double firstFire = timer->delay > 0.0 ? timer->delay : timer->interval;
            nextFire = firstFire + timer->interval * timer->timesFired;
        }
        soonest = std::min(soonest, std::max(0.0, nextFire - timer->elapsed - kTimeEpsilon));
    }
    return soonest;
}

void Scheduler::fire(Timer& timer, double fireTime) {
    const double sinceLast = fireTime - timer.lastFireTime;
    timer.lastFireTime = fireTime;
    ++timer.timesFired;
    ++m_firedInLastUpdate;
    if (timer.repeat != REPEAT_FOREVER && timer.timesFired > timer.repeat) {
        timer.removed = true;
    }
    timer.callback(static_cast<float>(sinceLast));
}

void Scheduler::removeMarked() {
    auto it = std::remove_if(m_timers.begin(), m_timers.end(), [](Timer* timer) {
        if (timer->removed) {
            delete timer;
            return true;
        }
        return false;
    });
    m_timers.erase(it, m_timers.end());
    // Forget the paused state of targets that have no timers left.
    for (auto target = m_pausedTargets.begin(); target != m_pausedTargets.end();) {
        const bool hasTimers = std::any_of(m_timers.begin(), m_timers.end(),
                                           [&](Timer* t) { return t->target == target->first; });
        target = hasTimers ? std::next(target) : m_pausedTargets.erase(target);
    }
}

}  // namespace engine
