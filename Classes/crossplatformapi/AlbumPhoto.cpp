#include "Classes/crossplatformapi/AlbumPhoto.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "engine/base/Log.h"
#include "engine/io/FileUtils.h"
#include "engine/io/Image.h"
#include "engine/io/StaleTemporaries.h"

namespace AlbumPhoto {
namespace {

constexpr const char* kTag = "from jni";
// Far more than a child can take in one second; past it something else is wrong.
constexpr int kMaxAttempts = 1000;

// File systems that offer neither a no-replace rename nor hard links (phone storage behind
// FUSE, FAT cards) refuse with one of these.
bool isUnsupported(int error) {
    return error == EINVAL || error == ENOSYS || error == EPERM || error == EOPNOTSUPP ||
           error == EMLINK || error == EXDEV;
}

MoveResult moveAtomically(const std::string& from, const std::string& to) {
#if defined(SYS_renameat2)
    constexpr unsigned int kRenameNoReplace = 1;
    if (syscall(SYS_renameat2, AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), kRenameNoReplace) ==
        0) {
        return MoveResult::Moved;
    }
    if (errno == EEXIST) {
        return MoveResult::Taken;
    }
    if (!isUnsupported(errno)) {
        return MoveResult::Failed;
    }
#endif
    // Older kernels and some file systems: a hard link fails when the name exists.
    if (link(from.c_str(), to.c_str()) == 0) {
        unlink(from.c_str());
        return MoveResult::Moved;
    }
    if (errno == EEXIST) {
        return MoveResult::Taken;
    }
    return isUnsupported(errno) ? MoveResult::Unsupported : MoveResult::Failed;
}

MoveResult moveIfFree(const std::string& from, const std::string& to) {
    // Not atomic, but the game saves one photo at a time and the temporary name is its own.
    struct stat info;
    if (lstat(to.c_str(), &info) == 0) {
        return MoveResult::Taken;
    }
    if (errno != ENOENT) {
        return MoveResult::Failed;
    }
    return rename(from.c_str(), to.c_str()) == 0 ? MoveResult::Moved : MoveResult::Failed;
}

}  // namespace

std::string fileBaseName(const std::tm& t) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%d-%02d-%02d %02d:%02d:%02d", t.tm_year + 1900,
                  t.tm_mon + 1, t.tm_mday, t.tm_hour, t.tm_min, t.tm_sec);
    return buffer;
}

std::string candidateName(const std::string& baseName, int attempt) {
    if (attempt <= 1) {
        return baseName + ".jpg";
    }
    return baseName + " (" + std::to_string(attempt) + ").jpg";
}

MoveResult moveWithoutReplacing(const std::string& from, const std::string& to,
                                MoveStrategy strategy) {
    if (strategy == MoveStrategy::Atomic) {
        return moveAtomically(from, to);
    }
    return moveIfFree(from, to);
}

int removeStaleTemporaries(const std::string& folder) {
    // The photo's temporary, and the one the image writer makes for it in turn.
    const std::string photo = ".photo-{pid}-{n}.jpg";
    return engine::removeStaleTemporaries(folder,
                                          {photo, engine::FileUtils::temporaryNamePattern(photo)});
}

bool writeJpeg(const engine::Image& image, const std::string& folder, const std::string& baseName,
               std::string* writtenPath) {
    // The temporary name starts with a dot so that galleries skip it, and ends in ".jpg" so that
    // the encoder picks JPEG. The process id and a counter keep concurrent writers apart.
    static std::atomic<unsigned> counter{0};
    removeStaleTemporaries(folder);
    const std::string temporary = folder + "/.photo-" + std::to_string(getpid()) + "-" +
                                  std::to_string(counter.fetch_add(1)) + ".jpg";

    if (!image.saveToFile(temporary, true)) {
        ENGINE_LOG_ERROR(kTag, "cannot write the photo %s", temporary.c_str());
        unlink(temporary.c_str());
        return false;
    }
    MoveStrategy strategy = MoveStrategy::Atomic;
    for (int attempt = 1; attempt <= kMaxAttempts; ++attempt) {
        const std::string target = folder + "/" + candidateName(baseName, attempt);
        MoveResult result = moveWithoutReplacing(temporary, target, strategy);
        if (result == MoveResult::Unsupported) {
            strategy = MoveStrategy::CheckThenRename;
            result = moveWithoutReplacing(temporary, target, strategy);
        }
        switch (result) {
            case MoveResult::Moved:
                if (writtenPath) {
                    *writtenPath = target;
                }
                return true;
            case MoveResult::Taken:
                continue;
            case MoveResult::Unsupported:
            case MoveResult::Failed:
                ENGINE_LOG_ERROR(kTag, "cannot move the photo to %s: %s", target.c_str(),
                                 std::strerror(errno));
                unlink(temporary.c_str());
                return false;
        }
    }
    ENGINE_LOG_ERROR(kTag, "no free name for the photo %s in %s", baseName.c_str(), folder.c_str());
    unlink(temporary.c_str());
    return false;
}

}  // namespace AlbumPhoto
