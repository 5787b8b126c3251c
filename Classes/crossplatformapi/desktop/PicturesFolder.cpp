/*
 * Finds the pictures folder by trying sources in order: the environment, the user-dirs.dirs file,
 * then a default under the home folder. An unreadable file or an unusable entry just moves the
 * search on to the default. Whether the resulting folder exists is not checked.
 */
#include "Classes/crossplatformapi/desktop/PicturesFolder.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace PicturesFolder {
namespace {

constexpr const char* kKey = "XDG_PICTURES_DIR=";

std::string environment(const char* name) {
    // An unset variable and an empty one read alike, so callers test only for empty.
    const char* value = std::getenv(name);
    return value ? value : "";
}

}  // namespace

std::string fromUserDirs(const std::string& userDirsText, const std::string& home) {
    std::istringstream lines(userDirsText);
    std::string line;
    while (std::getline(lines, line)) {
        const size_t start = line.find_first_not_of(" \t");
        // The key must come straight after any leading blanks, so commented-out lines are skipped.
        // The first match decides: a malformed value there ends the search.
        if (start == std::string::npos || line.compare(start, std::string(kKey).size(), kKey)) {
            continue;
        }
        // The file's own format: a double-quoted value that is either absolute or starts with
        // "$HOME"; nothing else is expanded.
        std::string value = line.substr(start + std::string(kKey).size());
        // The last quote closes the value; index 0 means only the opening quote was found. For
        // "$HOME/Photos" close is 13, leaving 12 characters, and with home /home/u the result is
        // /home/u/Photos.
        const size_t close = value.rfind('"');
        if (value.size() < 2 || value.front() != '"' || close == 0) {
            return {};
        }
        value = value.substr(1, close - 1);
        if (value.rfind("$HOME", 0) == 0) {
            if (home.empty()) {
                return {};
            }
            value = home + value.substr(5);
        }
        if (value.empty() || value.front() != '/') {
            return {};
        }
        return value;
    }
    return {};
}

std::string find() {
    if (std::string pictures = environment("XDG_PICTURES_DIR"); !pictures.empty()) {
        return pictures;
    }
    const std::string home = environment("HOME");
    std::string config = environment("XDG_CONFIG_HOME");
    if (config.empty() && !home.empty()) {
        config = home + "/.config";
    }
    if (!config.empty()) {
        std::ifstream file(config + "/user-dirs.dirs");
        if (file) {
            std::stringstream text;
            text << file.rdbuf();
            if (std::string pictures = fromUserDirs(text.str(), home); !pictures.empty()) {
                return pictures;
            }
        }
    }
    return home.empty() ? std::string() : home + "/Pictures";
}

}  // namespace PicturesFolder
