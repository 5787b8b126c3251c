#include "Classes/crossplatformapi/RuntimePermission.h"
#include "Classes/crossplatformapi/RuntimePermissionManager.h"
#include "Classes/crossplatformapi/desktop/DesktopServices.h"
#include "engine/base/Log.h"

void RuntimePermission::requestRuntimePermissions(int requestCode, int64_t permissions) {
    // There is nobody to ask: the answer is the host's setting, delivered on a later frame as a
    // phone's would be.
    const bool granted = !DesktopServices::getInstance()->isDenyPermissions();
    ENGINE_LOG_DEBUG("permission", "request %d for 0x%llx: %s", requestCode,
                     static_cast<unsigned long long>(permissions), granted ? "granted" : "refused");
    RuntimePermissionManager::getInstance()->deliverResult(requestCode, granted);
}
