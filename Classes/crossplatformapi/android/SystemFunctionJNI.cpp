#include "Classes/crossplatformapi/android/SystemFunctionJNI.h"

#include <mutex>

#include "Classes/crossplatformapi/android/JNIHelper.h"
#include "engine/base/Log.h"

namespace {

constexpr const char* kTag = "from jni";
enum Method : size_t { kGetSdCardPath, kRefreshDCIM, kPopAlertDialog };

// Guards creation and deletion against each other: the host registers and drops the object
// on its own thread.
std::mutex g_instanceMutex;
SystemFunctionJNI* g_instance = nullptr;

}  // namespace

SystemFunctionJNI::SystemFunctionJNI()
    : m_binding({{"getSdCardPath", "()Ljava/lang/String;"},
                 {"refreshDCIM", "(Ljava/lang/String;)V"},
                 {"popAlertDialog", "(Ljava/lang/String;)V"}}) {}

SystemFunctionJNI* SystemFunctionJNI::getInstance() {
    std::lock_guard<std::mutex> lock(g_instanceMutex);
    if (!g_instance) {
        g_instance = new SystemFunctionJNI();
    }
    return g_instance;
}

void SystemFunctionJNI::destroyInstance() {
    std::lock_guard<std::mutex> lock(g_instanceMutex);
    delete g_instance;
    g_instance = nullptr;
}

bool SystemFunctionJNI::init(JNIEnv* env, jobject object) {
    return m_binding.init(env, object);
}

std::string SystemFunctionJNI::getSdCardPath() {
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
