#pragma once

#include <vector>

#include "engine/base/Ref.h"
#include "engine/base/RefPtr.h"
#include "engine/input/KeypadDispatcher.h"

// Hands each back key to exactly one screen: the object registered last that implements
// ::KeypadDelegate. Screens add themselves on entering and remove themselves on leaving, so a
// pop-up takes the back key from the screen under it while it is up. One instance, never
// destroyed; the launch registers it with the engine's keypad dispatcher.
class KeypadDispatchCenter : public engine::Ref, public engine::KeypadDelegate {
public:
    static KeypadDispatchCenter* getInstance();

    // Appends the object (retained); an object added twice is there twice.
    void addDelegate(engine::Ref* object);
    // Removes (and releases) the object's first occurrence; an object not in the list is ignored.
    void removeDelegate(engine::Ref* object);
    size_t getDelegateCount() const { return m_delegates.size(); }

    // From the engine's keypad dispatcher. The menu key is ignored.
    void keyBackClicked() override;

private:
    KeypadDispatchCenter() = default;

    std::vector<engine::RefPtr<engine::Ref>> m_delegates;
};
