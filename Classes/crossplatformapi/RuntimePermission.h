#pragma once

#include <cstdint>

// Forwards a permission request to the platform: the phone host through JNI, or the desktop's
// own answer. The answer arrives through RuntimePermissionManager::deliverResult.
class RuntimePermission {
public:
    static void requestRuntimePermissions(int requestCode, int64_t permissions);
};
