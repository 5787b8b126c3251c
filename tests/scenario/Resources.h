#pragma once

// The game's files as tests and benchmarks load them: the source tree's Resources folder as the
// root and the launch's search paths (gameSearchPaths()).

#include <string>
#include <vector>

namespace scenario {

// The source tree's Resources folder.
const std::string& resourceFolder();

// Makes FileUtils look names up as the launched game does, then in `extraFolders` (relative
// to the root, or absolute), in order.
void useGameFiles(const std::vector<std::string>& extraFolders = {});

}  // namespace scenario
