#pragma once

#include <string>

#include "engine/scene/Sprite.h"

// An item icon of the dress-up chooser: a sprite that carries the item's number (from 1) and
// its item type.
class TSprite : public engine::Sprite {
public:
    // An icon showing the picture, or nullptr when the picture cannot be loaded.
    static TSprite* create(const std::string& fileName);
    // create(fileName) with the number and type set; nullptr when the picture cannot be loaded.
    static TSprite* create(int itemNumber, int itemType, const std::string& fileName);

    int itemNumber = 0;
    int itemType = 0;

protected:
    TSprite() = default;
};
