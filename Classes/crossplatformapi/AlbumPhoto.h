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

// Writes the image as a JPEG into the folder under the first free candidate name. The data goes
// to a temporary file in the same folder that is then moved into place without replacing
// anything, so a failed write leaves no partial photo. On success *writtenPath is the file made.
bool writeJpeg(const engine::Image& image, const std::string& folder, const std::string& baseName,
               std::string* writtenPath);

}  // namespace AlbumPhoto
