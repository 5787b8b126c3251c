#pragma once

#include "engine/base/DispatchList.h"

namespace engine {

enum class KeypadKey { Back, Menu };

// Receiver of the back and menu keys. Not owned by the dispatcher: remove it before it dies.
class KeypadDelegate {
public:
    virtual ~KeypadDelegate() = default;
    virtual void keyBackClicked() {}
    virtual void keyMenuClicked() {}
};

// Hands each key press to every registered delegate, in registration order. Delegates added
// during a dispatch hear the next key; removed ones hear nothing more.
class KeypadDispatcher {
public:
    // Adding a registered delegate again changes nothing.
    void addDelegate(KeypadDelegate* delegate);
    void removeDelegate(KeypadDelegate* delegate);
    bool hasDelegate(const KeypadDelegate* delegate) const;
    void dispatchKeypadMessage(KeypadKey key);

private:
    DispatchList<KeypadDelegate*> m_delegates;
};

}  // namespace engine
