#pragma once

#include <functional>
#include <string>

#include "engine/base/DispatchList.h"

namespace engine {

class Ref;

using NotificationCallback = std::function<void(Ref* object)>;

// Named notifications to observers. An observer is a (target, name) pair; the target is any
// pointer and is not retained, so an object must remove its observers before it dies.
// Observers added or removed while a notification is being posted are safe: one removed during
// a post is not called afterwards, one added during a post is first called by the next post.
class NotificationCenter {
public:
    static NotificationCenter& getInstance();

    // With a sender, the observer only hears posts whose object is that sender.
    // Adding the same (target, name) twice keeps the first and ignores the second.
    void addObserver(void* target, NotificationCallback callback, const std::string& name,
                     Ref* sender = nullptr);
    void removeObserver(void* target, const std::string& name);
    // Returns how many observers were removed.
    int removeAllObservers(void* target);
    bool hasObserver(void* target, const std::string& name) const;
    void postNotification(const std::string& name, Ref* object = nullptr);
    // Counts the posts so far: the director draws again after one.
    unsigned long long getPostCount() const { return m_postCount; }

private:
    struct Observer {
        void* target;
        std::string name;
        NotificationCallback callback;
        Ref* sender;
    };

    // Owned here, so observers still registered when the program ends are freed with the
    // centre (a canvas kept for the whole run keeps its two observers until then).
    DispatchList<Observer> m_observers;
    unsigned long long m_postCount = 0;
};

}  // namespace engine
