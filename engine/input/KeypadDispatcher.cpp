/*
 * Keeps a list of delegates without duplicates and turns each key into one virtual call per
 * delegate; a delegate cannot stop the key from reaching the next one.
 */
#include "engine/input/KeypadDispatcher.h"

namespace engine {

void KeypadDispatcher::addDelegate(KeypadDelegate* delegate) {
    // Keeping null out here lets the dispatch call each entry without testing it.
    if (!delegate || hasDelegate(delegate)) {
        return;
    }
    m_delegates.add(delegate);
}

void KeypadDispatcher::removeDelegate(KeypadDelegate* delegate) {
    m_delegates.removeIf([&](KeypadDelegate* d) { return d == delegate; });
}

bool KeypadDispatcher::hasDelegate(const KeypadDelegate* delegate) const {
    return m_delegates.find([&](const KeypadDelegate* d) { return d == delegate; }) != nullptr;
}

void KeypadDispatcher::dispatchKeypadMessage(KeypadKey key) {
    m_delegates.walk([&](DispatchList<KeypadDelegate*>::Entry& entry) {
        KeypadDelegate* delegate = *entry;
        if (key == KeypadKey::Back) {
            delegate->keyBackClicked();
        } else {
            delegate->keyMenuClicked();
        }
    });
}

}  // namespace engine
