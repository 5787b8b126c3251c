#include "engine/input/KeypadDispatcher.h"

#include <algorithm>

namespace engine {

void KeypadDispatcher::addDelegate(KeypadDelegate* delegate) {
    if (!delegate || hasDelegate(delegate)) {
        return;
    }
    m_entries.push_back({delegate, false});
}

void KeypadDispatcher::removeDelegate(KeypadDelegate* delegate) {
    for (Entry& entry : m_entries) {
        if (entry.delegate == delegate) {
            entry.removed = true;
        }
    }
    compact();
}

bool KeypadDispatcher::hasDelegate(const KeypadDelegate* delegate) const {
    return std::any_of(m_entries.begin(), m_entries.end(),
                       [&](const Entry& e) { return !e.removed && e.delegate == delegate; });
}

void KeypadDispatcher::dispatchKeypadMessage(KeypadKey key) {
    ++m_dispatchDepth;
    // Index loop over the entries present when the key came; additions land past `count`.
    const size_t count = m_entries.size();
    for (size_t i = 0; i < count; ++i) {
        if (m_entries[i].removed) {
            continue;
        }
        KeypadDelegate* delegate = m_entries[i].delegate;
        if (key == KeypadKey::Back) {
            delegate->keyBackClicked();
        } else {
            delegate->keyMenuClicked();
        }
    }
    --m_dispatchDepth;
    compact();
}

void KeypadDispatcher::compact() {
    if (m_dispatchDepth > 0) {
        return;
    }
    m_entries.erase(std::remove_if(m_entries.begin(), m_entries.end(),
                                   [](const Entry& e) { return e.removed; }),
                    m_entries.end());
}

}  // namespace engine
