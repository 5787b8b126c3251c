#pragma once

#include <string>

// The user's pictures folder, as the desktop's user-directory settings name it.
namespace PicturesFolder {

// The folder that the XDG_PICTURES_DIR line of a user-dirs.dirs text names, with a leading
// "$HOME" replaced by home; "" when the text has no such line or its value is malformed.
std::string fromUserDirs(const std::string& userDirsText, const std::string& home);

// $XDG_PICTURES_DIR when set; else the entry of $XDG_CONFIG_HOME/user-dirs.dirs (by default
// $HOME/.config/user-dirs.dirs); else $HOME/Pictures; "" with no home at all.
std::string find();

}  // namespace PicturesFolder
