/*
 * Keeps observers in one list and, on a post, calls the matching callbacks one after another
 * before the post returns. Adding, removing and looking up go by the pair of target and name; the
 * sender only filters posts.
 */
#include "engine/events/NotificationCenter.h"

namespace engine {

NotificationCenter& NotificationCenter::getInstance() {
    static NotificationCenter instance;
    return instance;
}

void NotificationCenter::addObserver(void* target, NotificationCallback callback,
                                     const std::string& name, Ref* sender) {
    // The sender is not compared: a second registration of the same target and name with another
    // sender is dropped too.
    if (hasObserver(target, name)) {
        return;
    }
    m_observers.add(Observer{target, name, std::move(callback), sender});
}

void NotificationCenter::removeObserver(void* target, const std::string& name) {
    m_observers.removeIf([&](const Observer& o) { return o.target == target && o.name == name; });
}

int NotificationCenter::removeAllObservers(void* target) {
    return static_cast<int>(
        m_observers.removeIf([&](const Observer& o) { return o.target == target; }));
}

bool NotificationCenter::hasObserver(void* target, const std::string& name) const {
    return m_observers.find(
               [&](const Observer& o) { return o.target == target && o.name == name; }) != nullptr;
}

void NotificationCenter::postNotification(const std::string& name, Ref* object) {
    ++m_postCount;
    // Observers added from here on wait for the next post; the walk keeps each callback alive
    // while it runs, even if it removes its own observer.
    m_observers.walk([&](DispatchList<Observer>::Entry& entry) {
        const Observer& observer = *entry;
        // With sender A, posts about B or about null are skipped; without a sender every object
        // passes.
        if (observer.name != name || (observer.sender && observer.sender != object)) {
            return;
        }
        observer.callback(object);
    });
}

}  // namespace engine
