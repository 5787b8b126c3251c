/*
 * Opens a URL through a static method of the activity class, looked up anew for each call. The
 * integer it returns is only logged: true means that the Java call ended without an exception,
 * whatever the number was.
 */
#include "Classes/crossplatformapi/CAndJava.h"
#include "Classes/crossplatformapi/android/JNIHelper.h"
#include "Classes/crossplatformapi/android/JniBinding.h"
#include "engine/base/Log.h"

namespace {
constexpr const char* kTag = "from jni";
constexpr const char* kActivityClass = "com/plumtide/android_mossgrove/AppActivity";
}  // namespace

bool CAndJava::cOpenUrl() {
    JNIEnv* env = JNIHelper::getInstance()->getJNIEnv();
    if (!env) {
        ENGINE_LOG_ERROR(kTag, "CAndJava::cOpenUrl() failed!");
        return false;
    }
    jclass activity = env->FindClass(kActivityClass);
    if (!activity) {
        // The failed lookup left an exception pending, and JNI allows only a few calls until it is
        // cleared.
        env->ExceptionClear();
        ENGINE_LOG_ERROR(kTag, "get Class %s Failed!", kActivityClass);
        return false;
    }
    jmethodID openUrl = env->GetStaticMethodID(activity, "OpenUrl", "()I");
    if (!openUrl) {
        env->ExceptionClear();
        env->DeleteLocalRef(activity);
        ENGINE_LOG_ERROR(kTag, "get Method OpenUrl Failed!");
        return false;
    }
    const jint result = env->CallStaticIntMethod(activity, openUrl);
    // Checked before the result is used, because the value returned by a call that threw is
    // undefined.
    const bool threw = clearJavaException(env, "OpenUrl");
    env->DeleteLocalRef(activity);
    if (threw) {
        return false;
    }
    ENGINE_LOG_DEBUG("OpenUrl", "OpenUrl%d", static_cast<int>(result));
    return true;
}
