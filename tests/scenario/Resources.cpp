/*
 * Points the FileUtils singleton at a Resources folder whose place is fixed at compile time by
 * MOSSGROVE_SOURCE_DIR.
 */
#include "scenario/Resources.h"

#include "Classes/Base/SearchPaths.h"
#include "engine/io/FileUtils.h"

namespace scenario {

const std::string& resourceFolder() {
    static const std::string folder = std::string(MOSSGROVE_SOURCE_DIR) + "/Resources";
    return folder;
}

void useGameFiles(const std::vector<std::string>& extraFolders) {
    engine::FileUtils& files = engine::FileUtils::getInstance();
    files.setDefaultResourceRootPath(resourceFolder());
    std::vector<std::string> paths = gameSearchPaths();
    // Appended after the game's own paths, so that extra folders do not come before them in the
    // search order.
    paths.insert(paths.end(), extraFolders.begin(), extraFolders.end());
    files.setSearchPaths(paths);
}

}  // namespace scenario
