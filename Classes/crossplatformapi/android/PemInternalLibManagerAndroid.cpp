// The phone's services: every request goes to the host objects registered through JNI.
#include "Classes/crossplatformapi/PemInternalLibManager.h"
#include "Classes/crossplatformapi/android/MoreGamesJNI.h"
#include "Classes/crossplatformapi/android/SystemFunctionJNI.h"

void PemInternalLibManager::showMoreGames() {
    MoreGamesJNI::getInstance()->show();
}

void PemInternalLibManager::popAlertDialog(const std::string& text) {
    SystemFunctionJNI::getInstance()->popAlertDialog(text);
}

std::string PemInternalLibManager::getSDCardPath() {
    return SystemFunctionJNI::getInstance()->getSdCardPath();
}

void PemInternalLibManager::refreshDCIM(const std::string& path) {
    SystemFunctionJNI::getInstance()->refreshDCIM(path);
}
