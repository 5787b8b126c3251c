/*
 * Follows one touch at a time and turns it into selected and activated items. onTouchBegan picks
 * an item and starts tracking, onTouchMoved shifts the selection, and an end, a cancel or leaving
 * the tree clears both. Tracking and selection are separate states: when the finger slides off the
 * items, m_selectedItem is null but m_tracking stays true, so a later move can select again. Hit
 * tests go through itemForTouch, which relies on the children being in drawing order.
 */
#include "engine/scene/Menu.h"

#include "engine/director/Director.h"
#include "engine/input/Touch.h"

namespace engine {

Menu* Menu::create() {
    return createWithItems({});
}

Menu* Menu::createWithItems(const std::vector<MenuItem*>& items) {
    return createdEvenIfEmpty(new Menu(), &Menu::initWithItems, items);
}

Menu::~Menu() = default;

bool Menu::init() {
    return initWithItems({});
}

bool Menu::initWithItems(const std::vector<MenuItem*>& items) {
    Layer::init();
    setTouchPriority(HANDLER_PRIORITY);
    setSwallowsTouches(true);
    setTouchEnabled(true);
    const Size win = Director::getInstance()->getWinSize();
    setAnchorPoint(Vec2(0.0f, 0.0f));
    // With the anchor at the origin, an item at (0, 0) appears mid-window: at (240, 160) in a 480
    // by 320 window.
    setPosition(win.width * 0.5f, win.height * 0.5f);
    int z = 0;
    for (MenuItem* item : items) {
        if (!item) {
            break;
        }
        // Rising z-orders make the list order the drawing order and also the order the align
        // functions use.
        addChild(item, z++);
    }
    return true;
}

void Menu::alignItemsHorizontally() {
    alignItemsHorizontallyWithPadding(5.0f);
}

void Menu::alignItemsHorizontallyWithPadding(float padding) {
    sortAllChildren();
    const std::vector<Node*>& children = getChildren();
    // Starting at minus one padding cancels the extra one the loop adds. Widths 40 and 60 with
    // padding 5 give -5 + 45 + 65 = 105, so the row starts at -52.5 and the centres land at -32.5
    // and 22.5.
    float width = -padding;
    for (Node* child : children) {
        width += child->getContentSize().width * child->getScaleX() + padding;
    }
    float x = -width * 0.5f;
    for (Node* child : children) {
        const float w = child->getContentSize().width * child->getScaleX();
        child->setPosition(x + w * 0.5f, 0.0f);
        x += w + padding;
    }
}

void Menu::alignItemsVertically() {
    alignItemsVerticallyWithPadding(5.0f);
}

void Menu::alignItemsVerticallyWithPadding(float padding) {
    sortAllChildren();
    const std::vector<Node*>& children = getChildren();
    float height = -padding;
    for (Node* child : children) {
        height += child->getContentSize().height * child->getScaleY() + padding;
    }
    // The y axis points up, so the column starts at its top edge and works down. Heights 20 and 30
    // with padding 5 total 55, which puts the centres at 17.5 and -12.5.
    float y = height * 0.5f;
    for (Node* child : children) {
        const float h = child->getContentSize().height * child->getScaleY();
        child->setPosition(0.0f, y - h * 0.5f);
        y -= h + padding;
    }
}

void Menu::setOpacity(uint8_t opacity) {
    Layer::setOpacity(opacity);
    for (Node* child : getChildren()) {
        // Each child's own opacity is overwritten, not scaled by the menu's.
        child->setOpacity(opacity);
    }
}

bool Menu::isShownOnScreen() const {
    // A hidden ancestor stops the drawing of its whole subtree, so the menu's own flag is not
    // enough.
    for (const Node* node = this; node; node = node->getParent()) {
        if (!node->isVisible()) {
            return false;
        }
    }
    return true;
}

MenuItem* Menu::itemForTouch(Touch* touch) const {
    if (!touch) {
        return nullptr;
    }
    // Item rectangles are in their parent's space, which is this menu's node space, so the touch
    // is converted once for all of them.
    const Vec2 point = convertTouchToNodeSpace(touch);
    const std::vector<Node*>& children = getChildren();
    // Drawn last is on top, so it is asked first.
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        auto* item = dynamic_cast<MenuItem*>(*it);
        if (item && item->isVisible() && item->isEnabled() && item->rect().containsPoint(point)) {
            return item;
        }
    }
    return nullptr;
}

bool Menu::onTouchBegan(Touch* touch) {
    // While one touch is tracked, a second one is refused, so two fingers cannot fight over the
    // selection.
    if (m_tracking || !m_enabled || !isTouchEnabled() || !isShownOnScreen()) {
        return false;
    }
    // itemForTouch is const and takes the child order as it finds it, so pending reordering is
    // settled first.
    sortAllChildren();
    MenuItem* item = itemForTouch(touch);
    if (!item) {
        return false;
    }
    m_selectedItem = item;
    m_tracking = true;
    item->selected();
    return true;
}

void Menu::onTouchMoved(Touch* touch) {
    if (!m_tracking) {
        return;
    }
    MenuItem* item = itemForTouch(touch);
    // Also covers a finger that was off the items and still is: both sides are null.
    if (item == m_selectedItem.get()) {
        return;
    }
    if (m_selectedItem) {
        m_selectedItem->unselected();
    }
    m_selectedItem = item;
    if (item) {
        item->selected();
    }
}

void Menu::onTouchEnded(Touch* touch) {
    if (!m_tracking) {
        return;
    }
    RefPtr<Menu> keepMenu(this);
    RefPtr<MenuItem> item = m_selectedItem;
    // Cleared before the action runs, so an action that removes the menu leads to an onExit with
    // nothing left to unselect. The local reference keeps the item alive meanwhile.
    m_selectedItem = nullptr;
    m_tracking = false;
    if (!item) {
        return;
    }
    item->unselected();
    // The release must be over the pressed item itself, wherever the moves went.
    if (itemForTouch(touch) == item.get()) {
        item->activate();
    }
}

void Menu::onTouchCancelled(Touch*) {
    if (!m_tracking) {
        return;
    }
    RefPtr<Menu> keepMenu(this);
    // Null when the finger had slid off the items before the cancel.
    if (m_selectedItem) {
        m_selectedItem->unselected();
    }
    m_selectedItem = nullptr;
    m_tracking = false;
}

void Menu::onExit() {
    // The dispatcher forgets this menu as it exits; a press in progress ends unpressed.
    if (m_selectedItem) {
        m_selectedItem->unselected();
    }
    m_selectedItem = nullptr;
    m_tracking = false;
    Layer::onExit();
}

}  // namespace engine
