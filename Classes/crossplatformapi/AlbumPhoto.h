#pragma once

#include <ctime>
#include <string>

namespace engine {
class Image;
}

// Naming and writing of album photos.
namespace AlbumPhoto {

// "YYYY-MM-DD hh:mm:ss" of the given local time, without extension.
std::string fileBaseName(const std::tm& localTime);

// "<baseName>.jpg" for attempt 1, "<baseName> (n).jpg" for attempt n > 1.
std::string candidateName(const std::string& baseName, int attempt);

enum class MoveResult { Moved, Taken, Unsupported, Failed };
enum class MoveStrategy {
    // A rename that refuses to replace, or a hard link; Unsupported where the file system has
    // neither.
    Atomic,
    // Looks whether the name is free, then renames; never Unsupported.
    CheckThenRename,
};

// Moves the file `from` to the name `to` unless `to` exists (Taken: both stay as they were).
MoveResult moveWithoutReplacing(const std::string& from, const std::string& to,
                                MoveStrategy strategy);

// Removes from the folder the temporaries of saves that were killed mid-write (the photo's
// ".photo-<pid>-<n>.jpg" and the image writer's own temporary of it, of a process that no
// longer runs), and nothing else; returns how many.
int removeStaleTemporaries(const std::string& folder);

// Writes the image as a JPEG into the folder under the first free candidate name. The data goes
// to a temporary file in the same folder that is then moved into place without replacing
// anything (atomically where the file system allows), so a failed write leaves no partial
// photo. Stale temporaries are removed first. On success *writtenPath is the file made.
bool writeJpeg(const engine::Image& image, const std::string& folder, const std::string& baseName,
               std::string* writtenPath);

}  // namespace AlbumPhoto
