#pragma once

#include "engine/input/KeypadDispatcher.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/scene/Node.h"

namespace engine {

// A full-window node that can take touches and keypad keys.
//
// With touches enabled, the layer registers itself with the director's TouchDispatcher as a
// targeted handler when it enters, before its children enter (so a menu inside it registers
// after it and is asked first at equal priority), and removes itself when it exits.
// Priority and swallowing take effect at the next registration; changing the priority of a
// registered layer updates it at once.
class Layer : public Node, public TouchDelegate, public KeypadDelegate {
public:
    static Layer* create();
    ~Layer() override;
    bool init() override;

    void setTouchEnabled(bool enabled);
    bool isTouchEnabled() const { return m_touchEnabled; }
    void setTouchPriority(int priority);
    int getTouchPriority() const { return m_touchPriority; }
    void setSwallowsTouches(bool swallows) { m_swallowsTouches = swallows; }
    bool isSwallowsTouches() const { return m_swallowsTouches; }
    // Registers with the KeypadDispatcher while running.
    void setKeypadEnabled(bool enabled);
    bool isKeypadEnabled() const { return m_keypadEnabled; }

    // Answering true claims the touch: its moves and its end or cancel follow. Default: false.
    bool onTouchBegan(Touch* touch) override;
    void onTouchMoved(Touch* touch) override;
    void onTouchEnded(Touch* touch) override;
    void onTouchCancelled(Touch* touch) override;

    void onEnter() override;
    void onExit() override;

protected:
    Layer() = default;

private:
    void registerTouch();
    void unregisterTouch();

    bool m_touchEnabled = false;
    bool m_touchRegistered = false;
    int m_touchPriority = 0;
    bool m_swallowsTouches = true;
    bool m_keypadEnabled = false;
    bool m_keypadRegistered = false;
};

}  // namespace engine
