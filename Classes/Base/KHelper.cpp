/*
 * Makes sprites and picture buttons for the screens. The button helpers build on each other:
 * menuButton adds action, tag and place to the result of menuItemSprite, which gets its pressed
 * look from pressedSprite.
 */
#include "Classes/Base/KHelper.h"

#include "Classes/Base/KwVisibleRect.h"
#include "engine/scene/MenuItemSprite.h"
#include "engine/scene/Sprite.h"

namespace {

constexpr engine::Color3B kPressedTint{166, 166, 166};

}  // namespace

engine::Sprite* KHelper::AddSprite(const std::string& fileName, engine::Node* parent, int z,
                                   int tag) {
    engine::Sprite* sprite = engine::Sprite::create(fileName);
    if (parent) {
        parent->addChild(sprite, z, tag);
    } else {
        // Without a parent the sprite still gets its tag, but z is unused and the caller has to
        // attach the sprite.
        sprite->setTag(tag);
    }
    return sprite;
}

engine::Sprite* KHelper::pressedSprite(const std::string& fileName) {
    engine::Sprite* sprite = engine::Sprite::create(fileName);
    sprite->setColor(kPressedTint);
    return sprite;
}

engine::MenuItemSprite* KHelper::menuItemSprite(const std::string& fileName) {
    // Two separate sprites of one file, because the tint is set on the sprite and would otherwise
    // colour the normal look too.
    return engine::MenuItemSprite::create(engine::Sprite::create(fileName),
                                          pressedSprite(fileName));
}

engine::MenuItemSprite* KHelper::menuButton(const std::string& fileName, int tag,
                                            const engine::Vec2& point, bool top, bool bottom,
                                            std::function<void(engine::Ref*)> action) {
    engine::MenuItemSprite* item = menuItemSprite(fileName);
    item->setCallback(std::move(action));
    item->setTag(tag);
    KwVisibleRect::setPosition(item, point, top, bottom);
    return item;
}
