#include "Classes/COM/TSprite.h"

TSprite* TSprite::create(const std::string& fileName) {
    auto* icon = new TSprite();
    if (!icon->initWithFile(fileName)) {
        delete icon;
        return nullptr;
    }
    icon->autorelease();
    return icon;
}

TSprite* TSprite::create(int itemNumber, int itemType, const std::string& fileName) {
    TSprite* icon = create(fileName);
    if (icon) {
        icon->itemNumber = itemNumber;
        icon->itemType = itemType;
    }
    return icon;
}
