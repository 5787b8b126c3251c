#include "Classes/crossplatformapi/RuntimePermissionManager.h"

#include "Classes/crossplatformapi/EngineThreadHandoff.h"
#include "Classes/crossplatformapi/RuntimePermission.h"

RuntimePermissionManager* RuntimePermissionManager::getInstance() {
    static RuntimePermissionManager* instance = new RuntimePermissionManager();
    return instance;
}

void RuntimePermissionManager::removeDelegate(RuntimePermissionDelegate* delegate) {
    if (m_delegate == delegate) {
        m_delegate = nullptr;
    }
}

void RuntimePermissionManager::requestRuntimePermissions(int requestCode, int64_t permissions) {
    RuntimePermission::requestRuntimePermissions(requestCode, permissions);
}

void RuntimePermissionManager::deliverResult(int requestCode, bool granted) {
    // The delegate is read on the engine thread when the task runs, not here: the screen that
    // asked may have left (and withdrawn itself) in the frames between.
    EngineThreadHandoff::post([this, requestCode, granted] {
        if (m_delegate) {
            m_delegate->onPermissionGrantedResult(requestCode, granted);
        }
    });
}
