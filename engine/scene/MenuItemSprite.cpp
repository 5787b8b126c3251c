/*
 * Shows one of up to three child images according to the item's enabled and selected states. The
 * setters swap an image through replaceImage, and each change of image or state ends in
 * updateImagesVisibility, which works out afresh which one to show. Each slot holds its own
 * reference to its image, besides the one held by the child list.
 */
#include "engine/scene/MenuItemSprite.h"

namespace engine {

MenuItemSprite* MenuItemSprite::create(Node* normalImage, Node* selectedImage,
                                       Node* disabledImage) {
    return create(normalImage, selectedImage, disabledImage, MenuCallback());
}

MenuItemSprite* MenuItemSprite::create(Node* normalImage, Node* selectedImage,
                                       const MenuCallback& callback) {
    return create(normalImage, selectedImage, nullptr, callback);
}

MenuItemSprite* MenuItemSprite::create(Node* normalImage, Node* selectedImage, Node* disabledImage,
                                       const MenuCallback& callback) {
    return createdEvenIfEmpty(new MenuItemSprite(), &MenuItemSprite::initWithImages, normalImage,
                              selectedImage, disabledImage, callback);
}

MenuItemSprite::~MenuItemSprite() = default;

bool MenuItemSprite::initWithImages(Node* normalImage, Node* selectedImage, Node* disabledImage,
                                    const MenuCallback& callback) {
    // Comes first because it resets the enabled and selected states, which the image setters below
    // read when choosing what to show.
    initWithCallback(callback);
    setNormalImage(normalImage);
    setSelectedImage(selectedImage);
    setDisabledImage(disabledImage);
    return true;
}

void MenuItemSprite::replaceImage(RefPtr<Node>& slot, Node* image) {
    // Setting the same image again must not remove and clean it up, which would stop its actions.
    if (image == slot.get()) {
        return;
    }
    if (slot) {
        // The slot still refers to the old image here, which keeps it alive until the removal is
        // done.
        removeChild(slot.get(), true);
    }
    slot = image;
    if (image) {
        addChild(image);
        image->setAnchorPoint(Vec2(0.0f, 0.0f));
        image->setPosition(0.0f, 0.0f);
        // A new image catches up with the item's current opacity; later changes reach it through
        // setOpacity.
        image->setOpacity(getOpacity());
    }
}

void MenuItemSprite::setNormalImage(Node* image) {
    replaceImage(m_normalImage, image);
    // Only the normal image sets the size, and its scale is not counted. Without one, the item has
    // no area.
    setContentSize(image ? image->getContentSize() : Size::ZERO);
    updateImagesVisibility();
}

void MenuItemSprite::setSelectedImage(Node* image) {
    replaceImage(m_selectedImage, image);
    updateImagesVisibility();
}

void MenuItemSprite::setDisabledImage(Node* image) {
    replaceImage(m_disabledImage, image);
    updateImagesVisibility();
}

void MenuItemSprite::selected() {
    // The base class goes first, since the visibility update reads the state it stores.
    MenuItem::selected();
    updateImagesVisibility();
}

void MenuItemSprite::unselected() {
    MenuItem::unselected();
    updateImagesVisibility();
}

void MenuItemSprite::setEnabled(bool enabled) {
    MenuItem::setEnabled(enabled);
    updateImagesVisibility();
}

void MenuItemSprite::setOpacity(uint8_t opacity) {
    MenuItem::setOpacity(opacity);
    for (Node* image : {m_normalImage.get(), m_selectedImage.get(), m_disabledImage.get()}) {
        if (image) {
            image->setOpacity(opacity);
        }
    }
}

void MenuItemSprite::updateImagesVisibility() {
    Node* shown = m_normalImage.get();
    // Disabled takes precedence over selected: an item that is both, with no disabled image, shows
    // the normal image and not the selected one.
    if (!isEnabled()) {
        if (m_disabledImage) {
            shown = m_disabledImage.get();
        }
    } else if (isSelected() && m_selectedImage) {
        shown = m_selectedImage.get();
    }
    for (Node* image : {m_normalImage.get(), m_selectedImage.get(), m_disabledImage.get()}) {
        if (image) {
            // With no image to show, shown is null and the remaining images are hidden.
            image->setVisible(image == shown);
        }
    }
}

}  // namespace engine
