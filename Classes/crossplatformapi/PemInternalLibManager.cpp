#include "Classes/crossplatformapi/PemInternalLibManager.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <memory>
#include <utility>

#include "Classes/crossplatformapi/AlbumPhoto.h"
#include "Classes/crossplatformapi/BackgroundWork.h"
#include "Classes/crossplatformapi/EngineThreadHandoff.h"
#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/base/RefPtr.h"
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

namespace {

// Writes the photo under "<root>/<albumName>/"; any thread. On return *path is the file made,
// or the name it would have had.
bool writePhoto(PemInternalLibManager& manager, const engine::Image* image, const std::string& root,
                const std::string& albumName, const std::string& baseName, std::string* path) {
    const std::string folder = root + "/" + albumName;
    *path = folder + "/" + AlbumPhoto::candidateName(baseName, 1);
    if (root.empty()) {
        // Without a storage root the folder would land at the top of the file system, which a
        // process with enough rights could actually create.
        ENGINE_LOG_ERROR(kTag, "saveToAlbum() without a storage path");
        return false;
    }
    if (!image || image->isEmpty()) {
        ENGINE_LOG_ERROR(kTag, "saveToAlbum() without an image");
        return false;
    }
    manager.createDirectory(folder);
    return AlbumPhoto::writeJpeg(*image, folder, baseName, path);
}

// A save in hand between the engine thread and the worker. The worker only reads it; the
// completion is moved out and run (and so destroyed) on the engine thread, and the image let go
// there. (Only if the engine forgets its queued work before the completion runs does the last
// reference go with the worker's task.)
struct BackgroundSave {
    engine::RefPtr<engine::Image> image;
    std::function<void(bool)> completion;
    std::string root;
    std::string albumName;
    std::string baseName;
    std::string path;
    bool ok = false;
};

}  // namespace

void PemInternalLibManager::saveToAlbum(engine::Image* image, std::function<void(bool)> completion,
                                        const std::string& albumName) {
    std::string path;
    const bool ok = writePhoto(*this, image, getSDCardPath(), albumName,
                               AlbumPhoto::fileBaseName(engine::Clock::localTime()), &path);
    if (completion) {
        completion(ok);
    }
    refreshDCIM(path);
}

void PemInternalLibManager::saveToAlbumInBackground(engine::Image* image,
                                                    std::function<void(bool)> completion,
                                                    const std::string& albumName) {
    auto save = std::make_shared<BackgroundSave>();
    save->image = image;
    save->completion = std::move(completion);
    save->root = getSDCardPath();
    save->albumName = albumName;
    save->baseName = AlbumPhoto::fileBaseName(engine::Clock::localTime());
    BackgroundWork::post([this, save] {
        save->ok = writePhoto(*this, save->image.get(), save->root, save->albumName, save->baseName,
                              &save->path);
        EngineThreadHandoff::post([this, save] {
            std::function<void(bool)> done = std::move(save->completion);
            save->completion = nullptr;
            if (done) {
                done(save->ok);
            }
            done = nullptr;
            save->image = nullptr;
            refreshDCIM(save->path);
        });
    });
}
