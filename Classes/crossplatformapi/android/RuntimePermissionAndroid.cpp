/*
 * Passes the request on unchanged; the answer arrives later through a separate call from Java.
 */
#include "Classes/crossplatformapi/RuntimePermission.h"
#include "Classes/crossplatformapi/android/RuntimePermissionJNI.h"

void RuntimePermission::requestRuntimePermissions(int requestCode, int64_t permissions) {
    RuntimePermissionJNI::getInstance()->requestRuntimePermissions(requestCode, permissions);
}
