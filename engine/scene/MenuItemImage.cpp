/*
 * Builds an image button from file names by turning them into sprites and handing those to
 * MenuItemSprite, which does the rest.
 */
#include "engine/scene/MenuItemImage.h"

#include "engine/scene/Sprite.h"

namespace engine {

namespace {

Node* spriteOrNothing(const std::string& file) {
    // Null tells initWithImages to leave that slot empty. An item without a disabled image then
    // goes on showing its normal one while disabled.
    return file.empty() ? nullptr : Sprite::create(file);
}

}  // namespace

MenuItemImage* MenuItemImage::create(const std::string& normalFile,
                                     const std::string& selectedFile) {
    return create(normalFile, selectedFile, "", MenuCallback());
}

MenuItemImage* MenuItemImage::create(const std::string& normalFile, const std::string& selectedFile,
                                     const MenuCallback& callback) {
    return create(normalFile, selectedFile, "", callback);
}

MenuItemImage* MenuItemImage::create(const std::string& normalFile, const std::string& selectedFile,
                                     const std::string& disabledFile,
                                     const MenuCallback& callback) {
    // The shorter overloads end up here, so construction has a single path.
    return createdEvenIfEmpty(new MenuItemImage(), &MenuItemImage::initWithFiles, normalFile,
                              selectedFile, disabledFile, callback);
}

bool MenuItemImage::initWithFiles(const std::string& normalFile, const std::string& selectedFile,
                                  const std::string& disabledFile, const MenuCallback& callback) {
    // The normal sprite also gives the item its content size, and with it the area that can be
    // touched.
    return initWithImages(spriteOrNothing(normalFile), spriteOrNothing(selectedFile),
                          spriteOrNothing(disabledFile), callback);
}

}  // namespace engine
