#pragma once

#include <cstdint>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/base/Value.h"

namespace engine {

// Finds, reads and writes the files of the game. Names are looked up in the default resource
// root first, then in each search path in the order they were added. Absolute paths are used as
// they stand. A name with a ".." component is refused (logged, ""), so nothing climbs out of the
// root. Failures never throw: they log one line naming the file and give an empty result.
class FileUtils {
public:
    static FileUtils& getInstance();

    FileUtils(const FileUtils&) = delete;
    FileUtils& operator=(const FileUtils&) = delete;

    // The folder bare names are looked up in first (the Resources folder). Clears the cache.
    void setDefaultResourceRootPath(const std::string& dir);
    std::string getDefaultResourceRootPath() const;

    // A path relative to the root, or absolute. A folder that does not exist is skipped quietly.
    // Both clear the cache.
    void addSearchPath(const std::string& path);
    void setSearchPaths(const std::vector<std::string>& paths);
    // The search paths that exist now, resolved against the root, each ending with '/'.
    std::vector<std::string> getSearchPaths() const;

    // The absolute path of an existing file, or "" with one log line. Results are cached.
    std::string fullPathForFilename(const std::string& name) const;
    void purgeCachedEntries();

    // Full paths as they stand; relative names are resolved first.
    bool isFileExist(const std::string& fullOrRelative) const;
    bool isDirectoryExist(const std::string& path) const;
    bool isAbsolutePath(const std::string& path) const;

    // Empty on failure, with a log line.
    std::vector<uint8_t> getDataFromFile(const std::string& name) const;
    std::string getStringFromFile(const std::string& name) const;

    // XML property lists. A missing or malformed file gives an empty result and one log line
    // naming the file and the fault.
    ValueMap getValueMapFromFile(const std::string& name) const;
    // The same, and `loaded` says whether the file was found and read as a dictionary; when it
    // is false the one line has been logged, so a caller that reports what the failure means for
    // it need not name the file again.
    ValueMap getValueMapFromFile(const std::string& name, bool& loaded) const;
    ValueVector getValueVectorFromFile(const std::string& name) const;
    ValueMap getValueMapFromData(const char* data, size_t size) const;

    // Atomic: written to a temporary file in the same folder, synced, then renamed over the
    // target, so a crash leaves either the old file or the new one.
    bool writeValueMapToFile(const ValueMap& map, const std::string& fullPath) const;
    bool writeDataToFile(const std::vector<uint8_t>& data, const std::string& fullPath) const;
    bool writeStringToFile(const std::string& text, const std::string& fullPath) const;
    // The name those temporaries have beside a file of that name, as a removeStaleTemporaries
    // pattern: a writer killed before the rename leaves one behind.
    static std::string temporaryNamePattern(const std::string& fileName);

    // The folder the game may write into, ending with '/'. Defaults to the user data folder;
    // it may not exist yet (createDirectory it before writing).
    std::string getWritablePath() const;
    void setWritablePath(const std::string& dir);

    // $XDG_DATA_HOME/mossgrove/ or ~/.local/share/mossgrove/ (may not exist yet).
    static std::string defaultUserDataDirectory();

    // Recursive; mode 0777 under the process umask. True if the folder exists afterwards.
    bool createDirectory(const std::string& path) const;

private:
    FileUtils();

    std::string resolveSearchPath(const std::string& path) const;
    std::string rawPathForFilename(const std::string& name) const;

    mutable std::mutex m_mutex;
    std::string m_defaultRoot;
    std::vector<std::string> m_searchPaths;
    std::string m_writablePath;
    mutable std::unordered_map<std::string, std::string> m_fullPathCache;
};

}  // namespace engine
