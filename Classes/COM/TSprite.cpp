/*
 * Builds icons in two steps: the picture is loaded first, and number and type are set only if that
 * succeeded.
 */
#include "Classes/COM/TSprite.h"

TSprite* TSprite::create(const std::string& fileName) {
    return engine::createdOrNull(new TSprite(), &TSprite::initWithFile, fileName);
}

TSprite* TSprite::create(int itemNumber, int itemType, const std::string& fileName) {
    TSprite* icon = create(fileName);
    if (icon) {
        icon->itemNumber = itemNumber;
        icon->itemType = itemType;
    }
    return icon;
}
