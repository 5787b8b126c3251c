// The desktop's services: photos under the album root, alerts to the log and the host, more
// games only through the parental gate to the page that ships with the game.
#include "Classes/crossplatformapi/PemInternalLibManager.h"
#include "Classes/crossplatformapi/desktop/DesktopServices.h"
#include "engine/base/Log.h"

void PemInternalLibManager::showMoreGames() {
    DesktopServices::getInstance()->openPageBehindGate("moregames.html");
}

void PemInternalLibManager::popAlertDialog(const std::string& text) {
    DesktopServices::getInstance()->showAlert(text);
}

std::string PemInternalLibManager::getSDCardPath() {
    return DesktopServices::getInstance()->getAlbumRoot();
}

void PemInternalLibManager::refreshDCIM(const std::string& path) {
    // No media index to update on the desktop; the line lets a play script see the photo.
    ENGINE_LOG_DEBUG("album", "refreshDCIM %s", path.c_str());
    DesktopServices::getInstance()->photoSaved(path);
}
