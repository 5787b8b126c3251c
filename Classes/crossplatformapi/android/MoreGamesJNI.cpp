/*
 * Calls one method of the bound Java object with the number 1 and an empty HashMap, built through
 * JNI for each call. Nothing is shown when the environment, the object, the id or the map is
 * missing; an error line is logged instead.
 */
#include "Classes/crossplatformapi/android/MoreGamesJNI.h"

#include "Classes/crossplatformapi/android/JNIHelper.h"
#include "engine/base/Log.h"

namespace {
constexpr const char* kTag = "from jni";
enum Method : size_t { kShow };
}  // namespace

// The signature takes an int and a HashMap and returns void. The arguments passed in show must
// match it, as the compiler cannot check them.
MoreGamesJNI::MoreGamesJNI() : m_binding({{"show", "(ILjava/util/HashMap;)V"}}) {}

MoreGamesJNI* MoreGamesJNI::getInstance() {
    static MoreGamesJNI* instance = new MoreGamesJNI();
    return instance;
}

bool MoreGamesJNI::init(JNIEnv* env, jobject object) {
    return m_binding.init(env, object);
}

void MoreGamesJNI::show() {
    JNIEnv* env = JNIHelper::getInstance()->getJNIEnv();
    jmethodID id = m_binding.method(kShow);
    if (!env || !m_binding.isBound() || !id) {
        ENGINE_LOG_ERROR(kTag, "MoreGamesJNI::show() failed!");
        return;
    }
    jclass mapClass = env->FindClass("java/util/HashMap");
    // Each step runs only if the one before it worked, so a failure in any of the three gives a
    // null map and is cleared in one place below.
    jmethodID constructor = mapClass ? env->GetMethodID(mapClass, "<init>", "()V") : nullptr;
    jobject map = constructor ? env->NewObject(mapClass, constructor) : nullptr;
    if (!map) {
        clearJavaException(env, "new HashMap");
        ENGINE_LOG_ERROR(kTag, "MoreGamesJNI::show() failed!");
    } else {
        env->CallVoidMethod(m_binding.object(), id, static_cast<jint>(1), map);
        clearJavaException(env, "show");
        env->DeleteLocalRef(map);
    }
    if (mapClass) {
        env->DeleteLocalRef(mapClass);
    }
}

void MoreGamesJNI::onDownloadImagesFinished() {
    ENGINE_LOG_DEBUG(kTag, "----------->MoreGamesJNI::onDownloadImagesFinished()");
}
