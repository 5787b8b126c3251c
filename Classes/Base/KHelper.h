#pragma once

#include <functional>
#include <string>

#include "engine/base/Geometry.h"

namespace engine {
class MenuItemSprite;
class Node;
class Ref;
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
    // The screens' usual button: menuItemSprite of the file with its tag and action, placed at
    // the design point by KwVisibleRect::setPosition with the pins given.
    static engine::MenuItemSprite* menuButton(const std::string& fileName, int tag,
                                              const engine::Vec2& point, bool top, bool bottom,
                                              std::function<void(engine::Ref*)> action);
    // The pressed look of a button image: a sprite of the file tinted grey.
    static engine::Sprite* pressedSprite(const std::string& fileName);
};
