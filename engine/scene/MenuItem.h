#pragma once

#include <functional>

#include "engine/scene/Node.h"

namespace engine {

// Called with the item that was activated.
using MenuCallback = std::function<void(Ref* sender)>;

// Something a Menu can press: a node with an action, an enabled state and a selected (pressed)
// state. Anchored at its centre. The menu decides what is touched from rect(); the item only
// keeps its states and shows them (subclasses override selected/unselected/setEnabled to change
// their look).
class MenuItem : public Node {
public:
    static MenuItem* create();
    static MenuItem* create(const MenuCallback& callback);
    ~MenuItem() override;

    bool init() override;
    bool initWithCallback(const MenuCallback& callback);

    // Calls the action with this item as the sender, when enabled. The item is kept alive for
    // the call, so an action may remove the item, its menu or the whole scene.
    virtual void activate();
    virtual void selected();
    virtual void unselected();
    bool isSelected() const { return m_selected; }
    virtual void setEnabled(bool enabled);
    bool isEnabled() const { return m_enabled; }

    void setCallback(const MenuCallback& callback) { m_callback = callback; }

    // The item's content rectangle in its parent's space (its bounding box).
    Rect rect() const { return getBoundingBox(); }

protected:
    MenuItem() = default;

private:
    MenuCallback m_callback;
    bool m_enabled = true;
    bool m_selected = false;
};

}  // namespace engine
