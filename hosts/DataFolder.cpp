/*
 * Finds the folder that holds the game's data and explains in one line when there is none. A
 * folder given by the caller is the only one tried; otherwise two places derived from the
 * executable's path are tried in order. Each is made absolute and then checked against one table
 * of required entries, and the result carries either a folder or an error.
 */
#include "hosts/DataFolder.h"

#include <filesystem>
#include <system_error>
#include <vector>

#include "hosts/PrintableText.h"

namespace mossgrove {
namespace {

namespace fs = std::filesystem;

struct Entry {
    const char* name;
    bool folder;
};
// The sound table, and the folders every picture, sound and font name is looked up in.
constexpr Entry kEntries[] = {
    {"DoreriVEDConfig.plist", false},
    {"ImageSource", true},
    {"Music", true},
    {"fonts", true},
};

// Resolves links in the part of the path that exists and accepts a tail that does not, so a
// missing folder can still be named in an error. If resolving fails, the path is only tidied as
// text.
std::string fullPath(const fs::path& path) {
    std::error_code error;
    fs::path full = fs::weakly_canonical(fs::absolute(path, error), error);
    return error ? path.lexically_normal().string() : full.string();
}

std::string shown(const std::string& path) {
    return "\"" + printable(path) + "\"";
}

}  // namespace

std::string missingDataEntry(const std::string& folder) {
    for (const Entry& entry : kEntries) {
        std::error_code error;
        const fs::path path = fs::path(folder) / entry.name;
        // These overloads report failure through `error` instead of throwing, so an entry that
        // cannot be examined counts as missing. Links are followed.
        const bool present =
            entry.folder ? fs::is_directory(path, error) : fs::is_regular_file(path, error);
        if (!present) {
            return std::string(entry.name) + (entry.folder ? "/" : "");
        }
    }
    return "";
}

DataFolderSearch findDataFolder(const std::string& given, const std::string& executable) {
    DataFolderSearch search;
    if (!given.empty()) {
        const std::string folder = fullPath(given);
        if (const std::string missing = missingDataEntry(folder); !missing.empty()) {
            search.error = "--resources " + shown(folder) + " is not the game's data folder (" +
                           missing + " is missing); pass the folder that holds " +
                           "DoreriVEDConfig.plist, ImageSource, Music and fonts";
        } else {
            search.folder = folder;
        }
        return search;
    }

    std::vector<std::string> candidates;
    if (!executable.empty()) {
        // For /opt/game/bin/play the candidates are /opt/game/share/mossgrove, then
        // /opt/game/bin/Resources.
        const fs::path bin = fs::path(executable).parent_path();
        candidates.push_back(fullPath(bin / ".." / "share" / "mossgrove"));
        candidates.push_back(fullPath(bin / "Resources"));
    }
    for (const std::string& candidate : candidates) {
        if (missingDataEntry(candidate).empty()) {
            search.folder = candidate;
            return search;
        }
    }
    search.error = "no game data found";
    // With no executable path there are no candidates, and the message goes straight on to the
    // advice.
    for (size_t i = 0; i < candidates.size(); ++i) {
        search.error += (i == 0 ? " in " : " or in ") + shown(candidates[i]);
    }
    search.error +=
        "; pass --resources DIR, the folder that holds DoreriVEDConfig.plist, "
        "ImageSource, Music and fonts";
    return search;
}

std::string runningExecutable() {
    std::error_code error;
    // This link is provided by Linux; where it cannot be read, the result is empty.
    const fs::path path = fs::read_symlink("/proc/self/exe", error);
    return error ? "" : path.string();
}

}  // namespace mossgrove
