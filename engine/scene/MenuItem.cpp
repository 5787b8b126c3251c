/*
 * Stores an item's action with its enabled and pressed states, and runs the action on activate.
 */
#include "engine/scene/MenuItem.h"

#include "engine/base/RefPtr.h"

namespace engine {

MenuItem* MenuItem::create() {
    return create(MenuCallback());
}

MenuItem* MenuItem::create(const MenuCallback& callback) {
    return createdEvenIfEmpty(new MenuItem(), &MenuItem::initWithCallback, callback);
}

MenuItem::~MenuItem() = default;

bool MenuItem::init() {
    return initWithCallback(MenuCallback());
}

bool MenuItem::initWithCallback(const MenuCallback& callback) {
    // A centred anchor lets Menu's align functions place an item by its middle.
    setAnchorPoint(Vec2(0.5f, 0.5f));
    m_callback = callback;
    m_enabled = true;
    m_selected = false;
    return true;
}

void MenuItem::activate() {
    // Calling an empty std::function throws, so an item without an action does nothing here.
    if (!m_enabled || !m_callback) {
        return;
    }
    RefPtr<MenuItem> keep(this);
    // A copy: the action may replace this item's action, or destroy what owns the original.
    const MenuCallback callback = m_callback;
    callback(this);
}

void MenuItem::selected() {
    // Only the state changes; the action waits for activate.
    m_selected = true;
}

void MenuItem::unselected() {
    m_selected = false;
}

void MenuItem::setEnabled(bool enabled) {
    m_enabled = enabled;
}

}  // namespace engine
