/*
 * Loads the image named by the virtual getDisplayName() into one child sprite, then fits the node
 * to it. A subclass such as THair changes its state first and calls display() afterwards, since
 * the name is read only at that moment.
 */
#include "Classes/COM/TargetNode.h"

#include "Classes/Base/Common.h"
#include "engine/base/Log.h"
#include "engine/render/SpriteFrame.h"

using engine::Size;
using engine::Sprite;

void TargetNode::display() {
    const std::string name = getDisplayName();
    if (name.empty()) {
        ENGINE_LOG_ERROR("TargetNode", "TargetNode lDisplayFrameName is NULL");
    }

    if (!displaySprite) {
        if (!name.empty()) {
            displaySprite = Sprite::create(name);
            addChild(displaySprite, 0);
        }
    } else {
        // The same sprite shows the new image, so it keeps its place among the children.
        engine::SpriteFrame* frame = nullptr;
        // Holds the temporary sprite until setSpriteFrame() has used the frame taken from it,
        // hence the declaration outside the inner block.
        engine::RefPtr<Sprite> loaded;
        if (!name.empty()) {
            loaded = Sprite::create(name);
            frame = loaded->getSpriteFrame();
        }
        if (frame) {
            displaySprite->setSpriteFrame(frame);
        } else {
            // No name, or an image that did not load: show nothing rather than the old image.
            displaySprite->setTexture(static_cast<engine::Texture2D*>(nullptr));
        }
        // The member reference keeps the sprite alive even if it was removed from the node, so it
        // can be put back here.
        if (!displaySprite->getParent()) {
            addChild(displaySprite, 0);
        }
    }

    // Before the first named image there is no sprite and the node gets a zero size. A 200 by 100
    // image puts the sprite at (100, 50).
    const Size size = displaySprite ? displaySprite->getContentSize() : Size();
    setContentSize(size);
    if (displaySprite) {
        displaySprite->setPosition(size.width * 0.5f, size.height * 0.5f);
    }
}

std::string TargetNode::getDisplayName() {
    return std::string();
}

std::string numberedImageName(const char* prefix, int number, const char* suffix) {
    return std::string(prefix) + "_0" + std::to_string(number) + suffix;
}

std::string skinLetter() {
    switch (Common::shareCommon()->selectedModel) {
        case 1:
            return "w";
        case 2:
            return "y";
        case 3:
            return "b";
        default:
            return std::string();
    }
}
