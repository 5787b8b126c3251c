#pragma once

#include "engine/base/RefPtr.h"
#include "engine/scene/MenuItem.h"

namespace engine {

// An image button: a normal image, a selected (pressed) image and an optional disabled image,
// any nodes (usually sprites). The images are children of the item at its origin, anchored at
// their bottom-left; the one for the current state is shown and the others are hidden:
// selected while pressed (if there is one), disabled while disabled (if there is one),
// otherwise normal. The item takes the normal image's content size.
//
// Opacity set on the item is passed to all its images. Colour is not, so that a pressed image
// keeps its own tint.
class MenuItemSprite : public MenuItem {
public:
    static MenuItemSprite* create(Node* normalImage, Node* selectedImage,
                                  Node* disabledImage = nullptr);
    static MenuItemSprite* create(Node* normalImage, Node* selectedImage,
                                  const MenuCallback& callback);
    static MenuItemSprite* create(Node* normalImage, Node* selectedImage, Node* disabledImage,
                                  const MenuCallback& callback);
    ~MenuItemSprite() override;

    bool initWithImages(Node* normalImage, Node* selectedImage, Node* disabledImage,
                        const MenuCallback& callback);

    // Replacing an image removes the old one (with clean-up). An image must not have a parent.
    void setNormalImage(Node* image);
    Node* getNormalImage() const { return m_normalImage.get(); }
    void setSelectedImage(Node* image);
    Node* getSelectedImage() const { return m_selectedImage.get(); }
    void setDisabledImage(Node* image);
    Node* getDisabledImage() const { return m_disabledImage.get(); }

    void selected() override;
    void unselected() override;
    void setEnabled(bool enabled) override;
    void setOpacity(uint8_t opacity) override;

protected:
    MenuItemSprite() = default;

private:
    void replaceImage(RefPtr<Node>& slot, Node* image);
    void updateImagesVisibility();

    RefPtr<Node> m_normalImage;
    RefPtr<Node> m_selectedImage;
    RefPtr<Node> m_disabledImage;
};

}  // namespace engine
