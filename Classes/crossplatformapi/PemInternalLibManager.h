#pragma once

#include <functional>
#include <string>

namespace engine {
class Image;
}

// The game's entry to the platform's services: album, alert, more games. Engine thread only.
class PemInternalLibManager {
public:
    static PemInternalLibManager* getInstance();
    virtual ~PemInternalLibManager() = default;

    void showMoreGames();

    // Saves the image as a JPEG in "<storage path>/<albumName>/<local time>.jpg" (with " (2)",
    // " (3)", ... when that name is taken; an existing photo is never replaced), then calls the
    // completion with the result, then asks the platform to index the file. The image is only
    // read during the call; the completion runs on the calling thread before this returns.
    virtual void saveToAlbum(engine::Image* image, std::function<void(bool)> completion,
                             const std::string& albumName);
    // The same save with the JPEG encoded and written through BackgroundWork: the file's name
    // is taken from the local time now, the completion and then the media index request run on
    // the engine thread through EngineThreadHandoff (a later frame, never inside this call).
    // The image is kept alive until then and must not change meanwhile.
    void saveToAlbumInBackground(engine::Image* image, std::function<void(bool)> completion,
                                 const std::string& albumName);
    virtual void popAlertDialog(const std::string& text);
    // Removes the temporaries that saves killed mid-write left in the album folder (saves do
    // this too, before they write). Called at start-up; nothing happens without a storage root.
    void removeStaleAlbumTemporaries(const std::string& albumName);

    // The root the album folders live under; "" when the platform has none.
    std::string getSDCardPath();
    // Creates the folder and any missing parents with mode 0777 under the process's umask.
    // True when the folder exists afterwards.
    bool createDirectory(const std::string& path);
    void refreshDCIM(const std::string& path);

protected:
    PemInternalLibManager() = default;
};
