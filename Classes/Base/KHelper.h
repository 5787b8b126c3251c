#pragma once

#include <string>

namespace engine {
class MenuItemSprite;
class Node;
class Sprite;
}  // namespace engine

// Small factories for the screens' sprites and image buttons.
class KHelper {
public:
    KHelper() = delete;

    // A sprite of the image file, added to the parent with the z-order and tag.
    static engine::Sprite* AddSprite(const std::string& fileName, engine::Node* parent, int z,
                                     int tag);
    // An image button of the file: pressed, it shows the picture tinted grey (166, 166, 166); it
    // has no disabled look. No action, tag or position is set.
    static engine::MenuItemSprite* menuItemSprite(const std::string& fileName);
    // The pressed look of a button image: a sprite of the file tinted grey.
    static engine::Sprite* pressedSprite(const std::string& fileName);
};
