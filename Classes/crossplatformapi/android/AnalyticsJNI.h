#pragma once

#include <jni.h>

#include <string>

#include "Classes/crossplatformapi/android/JniBinding.h"

// The host's analytics object.
class AnalyticsJNI {
public:
    static AnalyticsJNI* getInstance();

    bool init(JNIEnv* env, jobject object);
    // Both are skipped with "AnalyticsJNI::<name>() failed!" while the object is not bound.
    void setUserProperties(const std::string& key, const std::string& value);
    void endSession();

private:
    AnalyticsJNI();

    JniBinding m_binding;
};
