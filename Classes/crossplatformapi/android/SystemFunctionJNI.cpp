#include "Classes/crossplatformapi/android/SystemFunctionJNI.h"

#include <mutex>

#include "Classes/crossplatformapi/android/JNIHelper.h"
#include "engine/base/Log.h"

namespace {

constexpr const char* kTag = "from jni";
enum Method : size_t { kGetSdCardPath, kRefreshDCIM, kPopAlertDialog };

// The host registers and drops its object on its own thread while the engine thread calls it.
// Every use of the binding holds this lock; it is recursive because a host method may register
// or drop the object again from inside a call.
std::recursive_mutex g_mutex;

}  // namespace

SystemFunctionJNI::SystemFunctionJNI()
    : m_binding({{"getSdCardPath", "()Ljava/lang/String;"},
                 {"refreshDCIM", "(Ljava/lang/String;)V"},
                 {"popAlertDialog", "(Ljava/lang/String;)V"}}) {}

SystemFunctionJNI* SystemFunctionJNI::getInstance() {
    // Never freed: a pointer handed out before the host drops its object stays usable, and
    // simply finds the binding empty.
    static SystemFunctionJNI* instance = new SystemFunctionJNI();
    return instance;
}

void SystemFunctionJNI::destroyInstance(JNIEnv* env) {
    std::lock_guard<std::recursive_mutex> lock(g_mutex);
    getInstance()->m_binding.reset(env);
}

bool SystemFunctionJNI::init(JNIEnv* env, jobject object) {
    std::lock_guard<std::recursive_mutex> lock(g_mutex);
    return m_binding.init(env, object);
}

std::string SystemFunctionJNI::getSdCardPath() {
    std::lock_guard<std::recursive_mutex> lock(g_mutex);
    JNIEnv* env = JNIHelper::getInstance()->getJNIEnv();
    jmethodID method = m_binding.method(kGetSdCardPath);
    if (!env || !m_binding.isBound() || !method) {
        ENGINE_LOG_ERROR(kTag, "SystemFunctionJNI::getSdCardPath() failed!");
        return {};
    }
    auto text = static_cast<jstring>(env->CallObjectMethod(m_binding.object(), method));
    if (clearJavaException(env, "getSdCardPath")) {
        return {};
    }
    return takeJavaString(env, text);
}

void SystemFunctionJNI::refreshDCIM(const std::string& path) {
    callWithString(kRefreshDCIM, "refreshDCIM", path);
}

void SystemFunctionJNI::popAlertDialog(const std::string& text) {
    callWithString(kPopAlertDialog, "popAlertDialog", text);
}

void SystemFunctionJNI::callWithString(size_t method, const char* operation,
                                       const std::string& text) {
    std::lock_guard<std::recursive_mutex> lock(g_mutex);
    JNIEnv* env = JNIHelper::getInstance()->getJNIEnv();
    jmethodID id = m_binding.method(method);
    if (!env || !m_binding.isBound() || !id) {
        ENGINE_LOG_ERROR(kTag, "SystemFunctionJNI::%s() failed!", operation);
        return;
    }
    jstring argument = env->NewStringUTF(text.c_str());
    if (!argument) {
        clearJavaException(env, operation);
        return;
    }
    env->CallVoidMethod(m_binding.object(), id, argument);
    clearJavaException(env, operation);
    env->DeleteLocalRef(argument);
}
