#pragma once

#include <string>

#include "engine/scene/MenuItemSprite.h"

namespace engine {

// An image button made from image files: each is a Sprite of the file (a missing file gives an
// empty sprite and a log line naming it). An empty file name means no image of that kind.
class MenuItemImage : public MenuItemSprite {
public:
    static MenuItemImage* create(const std::string& normalFile, const std::string& selectedFile);
    static MenuItemImage* create(const std::string& normalFile, const std::string& selectedFile,
                                 const MenuCallback& callback);
    static MenuItemImage* create(const std::string& normalFile, const std::string& selectedFile,
                                 const std::string& disabledFile, const MenuCallback& callback);

    bool initWithFiles(const std::string& normalFile, const std::string& selectedFile,
                       const std::string& disabledFile, const MenuCallback& callback);

protected:
    MenuItemImage() = default;
};

}  // namespace engine
