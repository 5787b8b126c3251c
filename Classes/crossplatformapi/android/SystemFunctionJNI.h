#pragma once

#include <jni.h>

#include <string>

#include "Classes/crossplatformapi/android/JniBinding.h"

// The host's system-function object: storage path, media refresh, alerts.
// The host may drop it (destroyInstance) and register a new one.
class SystemFunctionJNI {
public:
    // Creates an unbound instance when there is none.
    static SystemFunctionJNI* getInstance();
    static void destroyInstance();

    bool init(JNIEnv* env, jobject object);

    // Each call is skipped, with an error line tagged "from jni", while the object is not bound.
    std::string getSdCardPath();
    void refreshDCIM(const std::string& path);
    void popAlertDialog(const std::string& text);

private:
    SystemFunctionJNI();
    void callWithString(size_t method, const char* operation, const std::string& text);

    JniBinding m_binding;
};
