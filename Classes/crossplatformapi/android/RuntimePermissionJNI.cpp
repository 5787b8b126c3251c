/*
 * Sends permission requests to the Java object bound by init. Nothing comes back from the call
 * itself: the host reports the answer through its own native entry point, which leads to
 * RuntimePermissionManager::deliverResult.
 */
#include "Classes/crossplatformapi/android/RuntimePermissionJNI.h"

#include "Classes/crossplatformapi/android/JNIHelper.h"
#include "engine/base/Log.h"

namespace {
constexpr const char* kTag = "from jni";
enum Method : size_t { kRequestRuntimePermissions };
}  // namespace

// "(IJ)V" takes an int and a long and returns void, so the casts in the call below must keep these
// two widths.
RuntimePermissionJNI::RuntimePermissionJNI()
    : m_binding({{"requestRuntimePermissions", "(IJ)V"}}) {}

RuntimePermissionJNI* RuntimePermissionJNI::getInstance() {
    static RuntimePermissionJNI* instance = new RuntimePermissionJNI();
    return instance;
}

bool RuntimePermissionJNI::init(JNIEnv* env, jobject object) {
    return m_binding.init(env, object);
}

void RuntimePermissionJNI::requestRuntimePermissions(int requestCode, int64_t permissions) {
    JNIEnv* env = JNIHelper::getInstance()->getJNIEnv();
    jmethodID id = m_binding.method(kRequestRuntimePermissions);
    // A request dropped here produces no answer, so the delegate is not called for it.
    if (!env || !m_binding.isBound() || !id) {
        ENGINE_LOG_ERROR(kTag, "RuntimePermissionJNI::%s() failed!", "requestRuntimePermissions");
        return;
    }
    // Varargs promote an int to int, but a jlong must be passed as a 64-bit value explicitly.
    env->CallVoidMethod(m_binding.object(), id, static_cast<jint>(requestCode),
                        static_cast<jlong>(permissions));
    clearJavaException(env, "requestRuntimePermissions");
}
