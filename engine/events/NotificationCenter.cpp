#include "engine/events/NotificationCenter.h"

#include <algorithm>

namespace engine {

NotificationCenter& NotificationCenter::getInstance() {
    static NotificationCenter instance;
    return instance;
}

void NotificationCenter::addObserver(void* target, NotificationCallback callback,
                                     const std::string& name, Ref* sender) {
    if (hasObserver(target, name)) {
        return;
    }
    m_observers.push_back(std::make_unique<Observer>(
        Observer{target, name, std::move(callback), sender, false, m_generation}));
}

void NotificationCenter::removeObserver(void* target, const std::string& name) {
    for (const std::unique_ptr<Observer>& observer : m_observers) {
        if (!observer->removed && observer->target == target && observer->name == name) {
            observer->removed = true;
        }
    }
    compact();
}

int NotificationCenter::removeAllObservers(void* target) {
    int removed = 0;
    for (const std::unique_ptr<Observer>& observer : m_observers) {
        if (!observer->removed && observer->target == target) {
            observer->removed = true;
            ++removed;
        }
    }
    compact();
    return removed;
}

bool NotificationCenter::hasObserver(void* target, const std::string& name) const {
    return std::any_of(m_observers.begin(), m_observers.end(),
                       [&](const std::unique_ptr<Observer>& o) {
                           return !o->removed && o->target == target && o->name == name;
                       });
}

void NotificationCenter::postNotification(const std::string& name, Ref* object) {
    // Observers added from here on carry a newer generation and wait for the next post.
    const unsigned long long generation = m_generation++;
    ++m_postDepth;
    for (size_t i = 0; i < m_observers.size(); ++i) {
        Observer* observer = m_observers[i].get();
        if (observer->removed || observer->generation > generation || observer->name != name) {
            continue;
        }
        if (observer->sender && observer->sender != object) {
            continue;
        }
        observer->callback(object);
    }
    --m_postDepth;
    compact();
}

void NotificationCenter::compact() {
    if (m_postDepth > 0) {
        return;
    }
    auto it = std::remove_if(m_observers.begin(), m_observers.end(),
                             [](const std::unique_ptr<Observer>& o) { return o->removed; });
    m_observers.erase(it, m_observers.end());
}

}  // namespace engine
