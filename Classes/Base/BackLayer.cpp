/*
 * Builds a screen's backdrop in a fixed order: KHelper creates and attaches the sprite, then
 * KwVisibleRect supplies both its place and its scale.
 */
#include "Classes/Base/BackLayer.h"

#include "Classes/Base/KHelper.h"
#include "Classes/Base/KwVisibleRect.h"
#include "engine/scene/Sprite.h"

void BackLayer::initLoadBg(const std::string& fileName) {
    engine::Sprite* background = KHelper::AddSprite(fileName, this, -1, 0);
    const engine::Size& design = KwVisibleRect::getDesignSize();
    KwVisibleRect::setPosition(background, engine::Vec2(design.width * 0.5f, design.height * 0.5f));
    background->setScale(KwVisibleRect::getRealDesignScale());
}
