/*
 * Keeps a node's touch and keypad registrations in step with whether it is running. The enabled
 * flags record what the caller asked for and the registered flags what the dispatchers currently
 * hold. Registrations are made on entering the tree, or at once when enabled while running, and
 * are withdrawn on exit. The touch handlers here claim nothing, so a subclass has to override them
 * to react.
 */
#include "engine/scene/Layer.h"

#include "engine/director/Director.h"

namespace engine {

Layer* Layer::create() {
    return createdEvenIfEmpty(new Layer(), &Layer::init);
}

Layer::~Layer() {
    // A layer normally withdraws on exit; this covers one destroyed while still registered.
    Director* director = Director::getInstance();
    if (m_touchRegistered) {
        director->getTouchDispatcher()->removeDelegate(this);
    }
    if (m_keypadRegistered) {
        director->getKeypadDispatcher()->removeDelegate(this);
    }
}

bool Layer::init() {
    // The window size is read once, here; the layer does not follow later changes by itself.
    setContentSize(Director::getInstance()->getWinSize());
    return true;
}

void Layer::setTouchEnabled(bool enabled) {
    if (m_touchEnabled == enabled) {
        return;
    }
    // The wish is kept even when the layer is not running; onEnter reads it and registers then.
    m_touchEnabled = enabled;
    if (isRunning()) {
        if (enabled) {
            registerTouch();
        } else {
            unregisterTouch();
        }
    }
}

void Layer::setTouchPriority(int priority) {
    m_touchPriority = priority;
    // Without a registration there is nothing to update: the stored value is passed along by the
    // next registerTouch.
    if (m_touchRegistered) {
        Director::getInstance()->getTouchDispatcher()->setPriority(priority, this);
    }
}

void Layer::setKeypadEnabled(bool enabled) {
    if (m_keypadEnabled == enabled) {
        return;
    }
    m_keypadEnabled = enabled;
    if (!isRunning()) {
        return;
    }
    KeypadDispatcher* keypad = Director::getInstance()->getKeypadDispatcher();
    if (enabled) {
        keypad->addDelegate(this);
    } else {
        keypad->removeDelegate(this);
    }
    m_keypadRegistered = enabled;
}

bool Layer::onTouchBegan(Touch*) {
    return false;
}
void Layer::onTouchMoved(Touch*) {}
void Layer::onTouchEnded(Touch*) {}
void Layer::onTouchCancelled(Touch*) {}

void Layer::registerTouch() {
    // The flag makes repeated calls harmless, so the dispatcher is given this layer once per
    // registration.
    if (!m_touchRegistered) {
        Director::getInstance()->getTouchDispatcher()->addTargetedDelegate(this, m_touchPriority,
                                                                           m_swallowsTouches);
        m_touchRegistered = true;
    }
}

void Layer::unregisterTouch() {
    if (m_touchRegistered) {
        Director::getInstance()->getTouchDispatcher()->removeDelegate(this);
        m_touchRegistered = false;
    }
}

void Layer::onEnter() {
    // Before the children enter, so handlers registered by children (menus) come after this one
    // and are asked first at equal priority.
    if (m_touchEnabled) {
        registerTouch();
    }
    if (m_keypadEnabled && !m_keypadRegistered) {
        Director::getInstance()->getKeypadDispatcher()->addDelegate(this);
        m_keypadRegistered = true;
    }
    Node::onEnter();
}

void Layer::onExit() {
    // The enabled flags stay as they are, so a layer that enters again registers again.
    unregisterTouch();
    if (m_keypadRegistered) {
        Director::getInstance()->getKeypadDispatcher()->removeDelegate(this);
        m_keypadRegistered = false;
    }
    Node::onExit();
}

}  // namespace engine
