/*
 * Keeps a list of retained screens and offers the back key from the newest entry to the oldest.
 * Entries that cannot take the key are passed over, and the first that can ends the search.
 */
#include "Classes/Base/KeypadDispatchCenter.h"

#include <algorithm>
#include <cstdint>

#include "Classes/Base/KeypadDelegate.h"
#include "engine/base/Log.h"

namespace {

constexpr const char* kTag = "KeypadDispatchCenter";

}  // namespace

KeypadDispatchCenter* KeypadDispatchCenter::getInstance() {
    static KeypadDispatchCenter* instance = new KeypadDispatchCenter();
    return instance;
}

void KeypadDispatchCenter::addDelegate(engine::Ref* object) {
    if (object) {
        m_delegates.emplace_back(object);
    }
}

void KeypadDispatchCenter::removeDelegate(engine::Ref* object) {
    // Matches by identity and erases one entry, so an object added twice still receives the key
    // after one removal.
    auto found = std::find_if(m_delegates.begin(), m_delegates.end(),
                              [object](const auto& entry) { return entry.get() == object; });
    if (found != m_delegates.end()) {
        m_delegates.erase(found);
    }
}

void KeypadDispatchCenter::keyBackClicked() {
    // A signed index lets the loop end at -1. With three entries it visits 2, 1, 0, and with none
    // it does not run.
    for (int i = static_cast<int>(m_delegates.size()) - 1; i >= 0; --i) {
        ENGINE_LOG_DEBUG(
            kTag, "==== m_pDelegates->count():%d ====", static_cast<int>(m_delegates.size()));
        ENGINE_LOG_DEBUG(kTag, "==== i : %d ====", i);
        // Held while it runs: the screen may remove itself (and so its last reference) from
        // onBackKey.
        engine::RefPtr<engine::Ref> object = m_delegates[static_cast<size_t>(i)];
        auto* delegate = dynamic_cast<::KeypadDelegate*>(object.get());
        if (delegate) {
            ENGINE_LOG_DEBUG(kTag, "==== lpDelegate : %d ====",
                             static_cast<int>(reinterpret_cast<intptr_t>(delegate)));
            delegate->onBackKey();
            // Leaves at once, since onBackKey may have changed the list and made the index stale.
            return;
        }
        ENGINE_LOG_DEBUG(kTag, "==== Delegate is null ====");
    }
}
