#pragma once

#include <string>

namespace mossgrove {

// Where the game's data (pictures, sounds, fonts, configuration, pages) comes from. An
// installed game keeps it in ../share/mossgrove beside its bin/ folder; a build tree has a
// link named Resources beside the executable that leads to the source tree's folder. A
// folder counts only when it is complete, so a stray or half-copied folder is never played
// on a black screen.
struct DataFolderSearch {
    std::string folder;  // absolute, when found
    std::string error;   // one line naming where it looked and what to pass, when not
};

// `given`: the --resources folder, which wins when set and must then be complete itself.
// `executable`: the running program's path ("" when unknown: only `given` can be used).
DataFolderSearch findDataFolder(const std::string& given, const std::string& executable);

// "" when `folder` holds everything the game needs, else the first entry it lacks.
std::string missingDataEntry(const std::string& folder);

// The path of the running executable, symbolic links resolved; "" when the system cannot say.
std::string runningExecutable();

}  // namespace mossgrove
