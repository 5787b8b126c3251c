#include "Classes/crossplatformapi/PemInternalLibManager.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>

#include "Classes/crossplatformapi/AlbumPhoto.h"
#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/io/Image.h"

namespace {

constexpr const char* kTag = "from jni";

bool isDirectory(const std::string& path) {
    struct stat info;
    return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

}  // namespace

PemInternalLibManager* PemInternalLibManager::getInstance() {
    static PemInternalLibManager* instance = new PemInternalLibManager();
    return instance;
}

bool PemInternalLibManager::createDirectory(const std::string& path) {
    if (path.empty()) {
        return false;
    }
    // Each missing level is made in turn. The mode is left to the process's umask, which is
    // never changed here: another thread may be creating files at the same moment.
    for (size_t slash = path.find('/', 1);; slash = path.find('/', slash + 1)) {
        const std::string level = path.substr(0, slash);
        if (!level.empty() && mkdir(level.c_str(), 0777) != 0 && errno != EEXIST) {
            ENGINE_LOG_ERROR(kTag, "cannot create the folder %s: %s", level.c_str(),
                             std::strerror(errno));
            return false;
        }
        if (slash == std::string::npos) {
            break;
        }
    }
    return isDirectory(path);
}

void PemInternalLibManager::removeStaleAlbumTemporaries(const std::string& albumName) {
    const std::string root = getSDCardPath();
    if (!root.empty()) {
        AlbumPhoto::removeStaleTemporaries(root + "/" + albumName);
    }
}

void PemInternalLibManager::saveToAlbum(engine::Image* image, std::function<void(bool)> completion,
                                        const std::string& albumName) {
    const std::string root = getSDCardPath();
    const std::string folder = root + "/" + albumName;
    const std::string baseName = AlbumPhoto::fileBaseName(engine::Clock::localTime());
    std::string path = folder + "/" + AlbumPhoto::candidateName(baseName, 1);
    bool ok = false;
    if (root.empty()) {
        // Without a storage root the folder would land at the top of the file system, which a
        // process with enough rights could actually create.
        ENGINE_LOG_ERROR(kTag, "saveToAlbum() without a storage path");
    } else if (!image || image->isEmpty()) {
        ENGINE_LOG_ERROR(kTag, "saveToAlbum() without an image");
    } else {
        createDirectory(folder);
        ok = AlbumPhoto::writeJpeg(*image, folder, baseName, &path);
    }
    if (completion) {
        completion(ok);
    }
    refreshDCIM(path);
}
