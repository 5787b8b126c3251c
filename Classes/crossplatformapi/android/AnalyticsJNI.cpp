/*
 * Calls two void methods on the Java analytics object held in a JniBinding. init binds the object
 * and looks up the method ids; a later call fetches the calling thread's environment and gives up
 * with an error line if the environment, the object or the id is missing. Java exceptions are
 * cleared after the call, so none is left pending for the next use of JNI.
 */
#include "Classes/crossplatformapi/android/AnalyticsJNI.h"

#include "Classes/crossplatformapi/android/JNIHelper.h"
#include "engine/base/Log.h"

namespace {
constexpr const char* kTag = "from jni";
// These values index the constructor's method list, so both must keep the same order; otherwise a
// call would use an id with another signature.
enum Method : size_t { kSetUserProperties, kEndSession };
}  // namespace

AnalyticsJNI::AnalyticsJNI()
    : m_binding({{"setUserProperties", "(Ljava/lang/String;Ljava/lang/String;)V"},
                 {"endSession", "()V"}}) {}

AnalyticsJNI* AnalyticsJNI::getInstance() {
    static AnalyticsJNI* instance = new AnalyticsJNI();
    return instance;
}

bool AnalyticsJNI::init(JNIEnv* env, jobject object) {
    return m_binding.init(env, object);
}

void AnalyticsJNI::setUserProperties(const std::string& key, const std::string& value) {
    JNIEnv* env = JNIHelper::getInstance()->getJNIEnv();
    jmethodID id = m_binding.method(kSetUserProperties);
    if (!env || !m_binding.isBound() || !id) {
        ENGINE_LOG_ERROR(kTag, "AnalyticsJNI::setUserProperties() failed!");
        return;
    }
    jstring javaKey = env->NewStringUTF(key.c_str());
    // NewStringUTF returns null with an exception pending when it fails, so the second string is
    // not tried after a failed first.
    jstring javaValue = javaKey ? env->NewStringUTF(value.c_str()) : nullptr;
    if (javaValue) {
        env->CallVoidMethod(m_binding.object(), id, javaKey, javaValue);
    }
    clearJavaException(env, "setUserProperties");
    if (javaValue) {
        env->DeleteLocalRef(javaValue);
    }
    if (javaKey) {
        env->DeleteLocalRef(javaKey);
    }
}

void AnalyticsJNI::endSession() {
    JNIEnv* env = JNIHelper::getInstance()->getJNIEnv();
    jmethodID id = m_binding.method(kEndSession);
    if (!env || !m_binding.isBound() || !id) {
        ENGINE_LOG_ERROR(kTag, "AnalyticsJNI::endSession() failed!");
        return;
    }
    env->CallVoidMethod(m_binding.object(), id);
    clearJavaException(env, "endSession");
}
