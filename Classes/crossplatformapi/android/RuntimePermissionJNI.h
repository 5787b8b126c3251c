#pragma once

#include <jni.h>

#include <cstdint>

#include "Classes/crossplatformapi/android/JniBinding.h"

// The host's permission object.
class RuntimePermissionJNI {
public:
    static RuntimePermissionJNI* getInstance();

    bool init(JNIEnv* env, jobject object);
    // Host "requestRuntimePermissions"(requestCode, permissions as a Java long); skipped with
    // "RuntimePermissionJNI::requestRuntimePermissions() failed!" while not bound.
    void requestRuntimePermissions(int requestCode, int64_t permissions);

private:
    RuntimePermissionJNI();

    JniBinding m_binding;
};
