#pragma once

#include <type_traits>
#include <vector>

#include "engine/base/RefPtr.h"
#include "engine/scene/Layer.h"
#include "engine/scene/MenuItem.h"

namespace engine {

// A layer of menu items that turns touches into presses.
//
// The menu is a full-window layer anchored at its origin and placed at the window's centre
// until moved; items are placed in its node space (the align functions centre them on its
// origin). It takes touches from the moment it is created, at priority HANDLER_PRIORITY
// (-128; setHandlerPriority changes it), and swallows the touches it claims.
//
// A touch is claimed only when it begins on a visible, enabled item of a menu that is enabled,
// touch-enabled and visible together with all its ancestors; otherwise it passes on to the
// handlers after the menu. While the finger is down, the item under it is shown selected
// (moving off unselects it, moving back selects it again). Lifting the finger over that item
// activates it; lifting it elsewhere, or a cancel, activates nothing. The menu and the item are
// kept alive while the item's action runs, so the action may remove them or change the scene.
class Menu : public Layer {
public:
    static constexpr int HANDLER_PRIORITY = -128;

    static Menu* create();
    static Menu* createWithItems(const std::vector<MenuItem*>& items);
    // Menu::create(a, b, c): the items in order; a nullptr ends the list early.
    template <typename... Items>
    static Menu* create(MenuItem* first, Items... rest) {
        static_assert((std::is_convertible_v<Items, MenuItem*> && ...),
                      "Menu::create takes menu items");
        return createWithItems({first, static_cast<MenuItem*>(rest)...});
    }
    ~Menu() override;

    bool init() override;
    bool initWithItems(const std::vector<MenuItem*>& items);

    // Items in a row centred on the menu's origin, left to right in child order, each one's
    // centre on the x axis, with `padding` points between neighbours.
    void alignItemsHorizontally();
    void alignItemsHorizontallyWithPadding(float padding);
    // Items in a column centred on the menu's origin, top to bottom in child order.
    void alignItemsVertically();
    void alignItemsVerticallyWithPadding(float padding);

    // A disabled menu claims no touch; a press in progress still ends normally.
    void setEnabled(bool enabled) { m_enabled = enabled; }
    bool isEnabled() const { return m_enabled; }
    void setHandlerPriority(int priority) { setTouchPriority(priority); }
    int getHandlerPriority() const { return getTouchPriority(); }

    // Passed to every child.
    void setOpacity(uint8_t opacity) override;

    // The enabled, visible item under a world point, the topmost first; nullptr if none.
    MenuItem* itemForTouch(Touch* touch) const;
    // The item being pressed, or nullptr.
    MenuItem* getSelectedItem() const { return m_selectedItem.get(); }

    bool onTouchBegan(Touch* touch) override;
    void onTouchMoved(Touch* touch) override;
    void onTouchEnded(Touch* touch) override;
    void onTouchCancelled(Touch* touch) override;
    void onExit() override;

protected:
    Menu() = default;

private:
    bool isShownOnScreen() const;

    bool m_enabled = true;
    RefPtr<MenuItem> m_selectedItem;
    bool m_tracking = false;
};

}  // namespace engine
