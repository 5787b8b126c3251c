/*
 * Finds resource files by name, reads them as bytes, text or property lists, and writes files so
 * that the target is replaced whole. A lookup tries the default root first, then the search paths
 * in list order, and caches what it found; changing the root or the paths empties that cache.
 * Reads by name go through fullPathForFilename, which refuses parent components and logs failures,
 * while writes use the path exactly as given. One mutex guards the root, the search paths, the
 * cache and the writable path; resolveSearchPath relies on its caller to hold it.
 */
#include "engine/io/FileUtils.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "engine/base/Log.h"
#include "engine/io/PropertyList.h"

namespace engine {

namespace {

constexpr const char* kTag = "FileUtils";

std::string withTrailingSlash(std::string path) {
    // An empty path stays empty instead of turning into the root folder "/".
    if (!path.empty() && path.back() != '/') {
        path += '/';
    }
    return path;
}

// Compares whole components between slashes, so "a/../b" and a bare ".." match, while "a..b" is an
// ordinary name.
bool hasParentComponent(const std::string& name) {
    size_t start = 0;
    while (start <= name.size()) {
        size_t end = name.find('/', start);
        if (end == std::string::npos) {
            end = name.size();
        }
        if (name.compare(start, end - start, "..") == 0 && end - start == 2) {
            return true;
        }
        start = end + 1;
    }
    return false;
}

bool isExistingFile(const std::string& path) {
    struct stat info {};
    // stat follows links, so a link to a file counts as a file and a dangling link counts as
    // missing.
    return ::stat(path.c_str(), &info) == 0 && !S_ISDIR(info.st_mode);
}

bool isExistingDirectory(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

std::string currentDirectory() {
    std::error_code error;
    std::filesystem::path cwd = std::filesystem::current_path(error);
    return error ? std::string("./") : withTrailingSlash(cwd.string());
}

std::string parentFolder(const std::string& fullPath) {
    size_t slash = fullPath.find_last_of('/');
    if (slash == std::string::npos) {
        return ".";
    }
    // For "/a" the slash is at 0 and the substring would be empty, so the root folder is returned
    // by name.
    return slash == 0 ? "/" : fullPath.substr(0, slash);
}

// On failure the output is empty, even if part of the file had been read. An empty file is a
// success with no bytes, so only the return value tells the two apart.
bool readWholeFile(const std::string& fullPath, std::vector<uint8_t>& out) {
    out.clear();
    FILE* file = std::fopen(fullPath.c_str(), "rb");
    if (file == nullptr) {
        ENGINE_LOG_ERROR(kTag, "Cannot open \"%s\": %s", fullPath.c_str(), std::strerror(errno));
        return false;
    }
    uint8_t buffer[65536];
    size_t count = 0;
    while ((count = std::fread(buffer, 1, sizeof(buffer), file)) > 0) {
        out.insert(out.end(), buffer, buffer + count);
    }
    bool failed = std::ferror(file) != 0;
    std::fclose(file);
    if (failed) {
        ENGINE_LOG_ERROR(kTag, "Cannot read \"%s\"", fullPath.c_str());
        out.clear();
        return false;
    }
    return true;
}

// write may take fewer bytes than asked, so each round goes on from where the last one stopped. A
// call interrupted by a signal before writing anything is simply repeated.
bool writeAll(int fd, const uint8_t* data, size_t size) {
    while (size > 0) {
        ssize_t written = ::write(fd, data, size);
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        data += written;
        size -= static_cast<size_t>(written);
    }
    return true;
}

// Writes the bytes next to the target under a unique name, syncs them, and renames the result
// over the target: rename within one folder is atomic, so readers (and a restart after a crash)
// see either the old file or the new one, never a half-written one.
bool writeAtomically(const uint8_t* data, size_t size, const std::string& fullPath) {
    if (fullPath.empty() || fullPath.back() == '/') {
        ENGINE_LOG_ERROR(kTag, "Cannot write \"%s\": not a file path", fullPath.c_str());
        return false;
    }
    // The process id keeps programs apart and the counter keeps threads and calls apart: process
    // 42 with the counter at 3 writes "save" through ".save.tmp.42.3". If that name is already
    // taken, O_EXCL makes the open fail and the next number is tried, for at most 16 names.
    static std::atomic<unsigned> counter{0};
    const std::string folder = parentFolder(fullPath);
    const std::string fileName = fullPath.substr(fullPath.find_last_of('/') + 1);
    std::string tempPath;
    int fd = -1;
    for (int attempt = 0; attempt < 16 && fd < 0; ++attempt) {
        // As temporaryNamePattern says.
        tempPath = folder + "/." + fileName + ".tmp." + std::to_string(::getpid()) + "." +
                   std::to_string(counter.fetch_add(1));
        // 0666 under the umask, like any file the user's programs create.
        fd = ::open(tempPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST) {
            break;
        }
    }
    if (fd < 0) {
        ENGINE_LOG_ERROR(kTag, "Cannot write \"%s\": %s", fullPath.c_str(), std::strerror(errno));
        return false;
    }
    // The bytes must reach the disk before the rename; otherwise a crash could leave the target's
    // name on a file whose content was not stored yet.
    bool ok = writeAll(fd, data, size) && ::fsync(fd) == 0;
    // Kept now because the close and unlink below may overwrite errno before it is logged.
    int savedErrno = errno;
    // close can report a write error that came late, so its failure also stops the rename. The
    // descriptor is closed even when writing has already failed.
    if (::close(fd) != 0 && ok) {
        ok = false;
        savedErrno = errno;
    }
    if (ok && ::rename(tempPath.c_str(), fullPath.c_str()) != 0) {
        ok = false;
        savedErrno = errno;
    }
    if (!ok) {
        ::unlink(tempPath.c_str());
        ENGINE_LOG_ERROR(kTag, "Cannot write \"%s\": %s", fullPath.c_str(),
                         std::strerror(savedErrno));
        return false;
    }
    // Make the rename itself durable.
    int folderFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // The new file is already in place here, so a folder that cannot be opened or synced does not
    // turn the write into a failure.
    if (folderFd >= 0) {
        ::fsync(folderFd);
        ::close(folderFd);
    }
    return true;
}

}  // namespace

FileUtils& FileUtils::getInstance() {
    static FileUtils instance;
    return instance;
}

// The working directory is read once, when the instance is first used; a later change of directory
// does not move this root.
FileUtils::FileUtils() : m_defaultRoot(currentDirectory()) {}

std::string FileUtils::defaultUserDataDirectory() {
    const char* dataHome = std::getenv("XDG_DATA_HOME");
    // A relative XDG_DATA_HOME is passed over as if it were unset. With HOME set to "/h", the
    // folder then lies under "/h/.local/share/".
    if (dataHome != nullptr && dataHome[0] == '/') {
        return withTrailingSlash(dataHome) + "mossgrove/";
    }
    const char* home = std::getenv("HOME");
    if (home != nullptr && home[0] != '\0') {
        return withTrailingSlash(home) + ".local/share/mossgrove/";
    }
    return currentDirectory() + "mossgrove-data/";
}

void FileUtils::setDefaultResourceRootPath(const std::string& dir) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_defaultRoot = dir.empty() ? currentDirectory() : withTrailingSlash(dir);
    // Makes the root absolute, so it no longer depends on the working directory: "assets" set
    // while in "/app" becomes "/app/assets/".
    if (!isAbsolutePath(m_defaultRoot)) {
        m_defaultRoot = currentDirectory() + m_defaultRoot;
    }
    // The cached paths may have been found under the old root.
    m_fullPathCache.clear();
}

std::string FileUtils::getDefaultResourceRootPath() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_defaultRoot;
}

void FileUtils::addSearchPath(const std::string& path) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_searchPaths.push_back(path);
    m_fullPathCache.clear();
}

void FileUtils::setSearchPaths(const std::vector<std::string>& paths) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_searchPaths = paths;
    m_fullPathCache.clear();
}

std::vector<std::string> FileUtils::getSearchPaths() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    std::vector<std::string> resolved;
    for (const std::string& path : m_searchPaths) {
        // Folders that do not exist right now are left out, so the result can be shorter than the
        // list that was set.
        std::string folder = resolveSearchPath(path);
        if (!folder.empty()) {
            resolved.push_back(folder);
        }
    }
    return resolved;
}

// Search paths are kept as given and resolved at lookup, so the order of setting the root and
// adding paths does not matter and a folder made later is found.
std::string FileUtils::resolveSearchPath(const std::string& path) const {
    // Reads the root without locking: callers already hold the mutex, and locking it again on the
    // same thread would deadlock. An empty result means the folder does not exist at the moment.
    std::string folder = withTrailingSlash(isAbsolutePath(path) ? path : m_defaultRoot + path);
    return isExistingDirectory(folder) ? folder : std::string();
}

std::string FileUtils::rawPathForFilename(const std::string& name) const {
    // Absolute names skip the root, the search paths and the cache, and are checked on disk at
    // each call.
    if (isAbsolutePath(name)) {
        return isExistingFile(name) ? name : std::string();
    }
    std::lock_guard<std::mutex> lock(m_mutex);
    auto cached = m_fullPathCache.find(name);
    if (cached != m_fullPathCache.end()) {
        // A hit is not checked on disk again. After files are moved or deleted, or a copy is put
        // in a place searched earlier, purgeCachedEntries makes the next lookup search anew.
        return cached->second;
    }
    std::string found;
    // The first match wins, so a file in the root hides one of the same name in a search path.
    if (isExistingFile(m_defaultRoot + name)) {
        found = m_defaultRoot + name;
    } else {
        for (const std::string& path : m_searchPaths) {
            std::string folder = resolveSearchPath(path);
            if (!folder.empty() && isExistingFile(folder + name)) {
                found = folder + name;
                break;
            }
        }
    }
    // Misses are not cached: the file may be written later.
    if (!found.empty()) {
        m_fullPathCache.emplace(name, found);
    }
    return found;
}

std::string FileUtils::fullPathForFilename(const std::string& name) const {
    if (name.empty()) {
        ENGINE_LOG_ERROR(kTag, "Cannot look up an empty file name");
        return "";
    }
    // Checked before the path is built, and for absolute names as well.
    if (hasParentComponent(name)) {
        ENGINE_LOG_ERROR(kTag, "Refused \"%s\": \"..\" may not climb out of the resource root",
                         name.c_str());
        return "";
    }
    std::string found = rawPathForFilename(name);
    if (found.empty()) {
        if (isAbsolutePath(name)) {
            ENGINE_LOG_ERROR(kTag, "File not found: \"%s\"", name.c_str());
        } else {
            ENGINE_LOG_ERROR(kTag,
                             "File not found: \"%s\" (not in the resource root nor in any "
                             "search path)",
                             name.c_str());
        }
    }
    return found;
}

void FileUtils::purgeCachedEntries() {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_fullPathCache.clear();
}

// Asks rawPathForFilename directly, so probing for an optional file logs no error. A positive
// answer for a relative name is cached for later reads.
bool FileUtils::isFileExist(const std::string& fullOrRelative) const {
    if (fullOrRelative.empty() || hasParentComponent(fullOrRelative)) {
        return false;
    }
    return !rawPathForFilename(fullOrRelative).empty();
}

bool FileUtils::isDirectoryExist(const std::string& path) const {
    if (path.empty()) {
        return false;
    }
    if (isAbsolutePath(path)) {
        return isExistingDirectory(path);
    }
    if (hasParentComponent(path)) {
        return false;
    }
    // Uses the same order as the file lookup, but caches nothing, so a folder made or removed
    // since the last call is noticed.
    std::lock_guard<std::mutex> lock(m_mutex);
    if (isExistingDirectory(m_defaultRoot + path)) {
        return true;
    }
    for (const std::string& searchPath : m_searchPaths) {
        std::string folder = resolveSearchPath(searchPath);
        if (!folder.empty() && isExistingDirectory(folder + path)) {
            return true;
        }
    }
    return false;
}

bool FileUtils::isAbsolutePath(const std::string& path) const {
    return !path.empty() && path[0] == '/';
}

// Gives an empty vector for a refused name, a missing file, a failed read and an empty file alike;
// the first three are logged.
std::vector<uint8_t> FileUtils::getDataFromFile(const std::string& name) const {
    std::vector<uint8_t> data;
    std::string fullPath = fullPathForFilename(name);
    if (!fullPath.empty()) {
        readWholeFile(fullPath, data);
    }
    return data;
}

std::string FileUtils::getStringFromFile(const std::string& name) const {
    std::vector<uint8_t> data = getDataFromFile(name);
    return std::string(data.begin(), data.end());
}

namespace {

Value readPropertyList(const FileUtils& files, const std::string& name, plist::RootKind kind,
                       bool& loaded) {
    loaded = false;
    std::string fullPath = files.fullPathForFilename(name);
    if (fullPath.empty()) {
        return Value();  // the lookup has logged the missing file
    }
    std::vector<uint8_t> data;
    // Reading here instead of calling getDataFromFile keeps a failed read apart from an empty
    // file, which goes on to the parser.
    if (!readWholeFile(fullPath, data)) {
        return Value();
    }
    plist::ParseResult result =
        plist::parse(reinterpret_cast<const char*>(data.data()), data.size(), kind);
    if (!result.error.empty()) {
        ENGINE_LOG_ERROR(kTag, "Malformed property list \"%s\": %s", fullPath.c_str(),
                         result.error.c_str());
    }
    loaded = result.error.empty();
    return result.root;
}

}  // namespace

ValueMap FileUtils::getValueMapFromFile(const std::string& name) const {
    bool loaded = false;
    return getValueMapFromFile(name, loaded);
}

ValueMap FileUtils::getValueMapFromFile(const std::string& name, bool& loaded) const {
    Value root = readPropertyList(*this, name, plist::RootKind::Dictionary, loaded);
    // A file that parses but whose root is not a dictionary also counts as not loaded. This lets
    // callers tell an empty dictionary, with loaded true, from a failure.
    loaded = loaded && root.getType() == Value::Type::Map;
    return loaded ? std::move(root.asValueMap()) : ValueMap();
}

ValueVector FileUtils::getValueVectorFromFile(const std::string& name) const {
    bool loaded = false;
    Value root = readPropertyList(*this, name, plist::RootKind::Array, loaded);
    return root.getType() == Value::Type::Vector ? std::move(root.asValueVector()) : ValueVector();
}

ValueMap FileUtils::getValueMapFromData(const char* data, size_t size) const {
    plist::ParseResult result = plist::parse(data, size, plist::RootKind::Dictionary);
    if (!result.error.empty()) {
        ENGINE_LOG_ERROR(kTag, "Malformed property list in memory (%zu bytes): %s", size,
                         result.error.c_str());
        return ValueMap();
    }
    return std::move(result.root.asValueMap());
}

// The whole text is built in memory first, then replaces the target in one step.
bool FileUtils::writeValueMapToFile(const ValueMap& map, const std::string& fullPath) const {
    return writeStringToFile(plist::serialize(map), fullPath);
}

bool FileUtils::writeDataToFile(const std::vector<uint8_t>& data,
                                const std::string& fullPath) const {
    return writeAtomically(data.data(), data.size(), fullPath);
}

bool FileUtils::writeStringToFile(const std::string& text, const std::string& fullPath) const {
    return writeAtomically(reinterpret_cast<const uint8_t*>(text.data()), text.size(), fullPath);
}

// Describes the temporary names that writeAtomically builds, with placeholders for the process id
// and the counter; the two must be changed together.
std::string FileUtils::temporaryNamePattern(const std::string& fileName) {
    return "." + fileName + ".tmp.{pid}.{n}";
}

std::string FileUtils::getWritablePath() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    // Empty means not set, so setWritablePath with an empty string brings the default back. The
    // folder is only named here, not created. defaultUserDataDirectory takes no lock, so calling
    // it with the mutex held is fine.
    return m_writablePath.empty() ? defaultUserDataDirectory() : m_writablePath;
}

void FileUtils::setWritablePath(const std::string& dir) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_writablePath = withTrailingSlash(dir);
}

bool FileUtils::createDirectory(const std::string& path) const {
    if (path.empty()) {
        return false;
    }
    std::error_code error;
    // create_directories uses mode 0777, which the umask trims.
    std::filesystem::create_directories(path, error);
    // Success is judged by the folder being there, not by the error code, so one that already
    // existed or was made meanwhile by another process counts. If a plain file has the name, the
    // call fails, with "not a folder" as the reason when no error was set.
    if (isExistingDirectory(path)) {
        return true;
    }
    ENGINE_LOG_ERROR(kTag, "Cannot create folder \"%s\": %s", path.c_str(),
                     error ? error.message().c_str() : "not a folder");
    return false;
}

}  // namespace engine
