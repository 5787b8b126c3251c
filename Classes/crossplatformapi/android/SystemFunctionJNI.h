#pragma once

#include <jni.h>

#include <string>

#include "Classes/crossplatformapi/android/JniBinding.h"

// The host's system-function object: storage path, media refresh, alerts.
// The host may drop it (destroyInstance: the global references are released and the next use
// finds it unbound) and register a new one. Safe to use from any thread.
class SystemFunctionJNI {
public:
    static SystemFunctionJNI* getInstance();
    static void destroyInstance(JNIEnv* env = nullptr);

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
