#pragma once

#include <string>
#include <vector>

// The folders under the resource root that the game looks names up in, in order: the launch
// adds them, and tests and benchmarks that load the game's assets use the same list.
inline std::vector<std::string> gameSearchPaths() {
    return {"ImageSource", "Music",         "en.lproj",     "fonts",
            "ja.lproj",    "zh-Hans.lproj", "zh-Hant.lproj"};
}
