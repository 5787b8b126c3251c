/*
 * Ties one Java object to native code: init takes global references to the object and its class,
 * then resolves the method ids in list order, and method returns them by index. reset undoes all
 * of this and is also the first step of init. isBound looks at the object alone, so a caller must
 * check the id as well.
 */
#include "Classes/crossplatformapi/android/JniBinding.h"

#include "Classes/crossplatformapi/android/JNIHelper.h"
#include "engine/base/Log.h"

namespace {
constexpr const char* kTag = "from jni";
}

// m_ids takes its size from m_methods, which is declared first and so is initialised first.
// HostMethod holds bare pointers, so the texts must outlive the binding, as string literals do.
JniBinding::JniBinding(std::initializer_list<HostMethod> methods)
    : m_methods(methods), m_ids(m_methods.size(), nullptr) {}

JniBinding::~JniBinding() {
    reset();
}

void JniBinding::reset(JNIEnv* env) {
    if (!env) {
        env = JNIHelper::getInstance()->getJNIEnv();
    }
    // With no environment at all (no VM yet) there is nothing the references could be
    // released through; they are only forgotten.
    if (env) {
        if (m_object) {
            env->DeleteGlobalRef(m_object);
        }
        if (m_class) {
            env->DeleteGlobalRef(m_class);
        }
    }
    m_object = nullptr;
    m_class = nullptr;
    m_ids.assign(m_methods.size(), nullptr);
}

bool JniBinding::init(JNIEnv* env, jobject object) {
    // Runs before the arguments are checked, so a null object also drops the previous
    // registration.
    reset(env);
    if (!env || !object) {
        ENGINE_LOG_ERROR(kTag, "Cache Java Obj Failed!");
        return false;
    }
    JNIHelper* helper = JNIHelper::getInstance();
    jclass localClass = env->GetObjectClass(object);
    // makeGlobalRef deletes localClass. Holding the class keeps it from being unloaded, which
    // would make the method ids invalid.
    m_class = helper->makeGlobalRef(env, localClass);
    // The caller's reference stays valid: the host's `this` belongs to its native frame.
    m_object = env->NewGlobalRef(object);
    if (!m_class || !m_object) {
        ENGINE_LOG_ERROR(kTag, "Cache Java Obj Failed!");
        reset(env);
        return false;
    }
    for (size_t i = 0; i < m_methods.size(); ++i) {
        jmethodID id = env->GetMethodID(static_cast<jclass>(m_class), m_methods[i].name,
                                        m_methods[i].signature);
        if (!id) {
            // GetMethodID leaves a NoSuchMethodError pending; the host must not see it.
            env->ExceptionClear();
            ENGINE_LOG_ERROR(kTag, "get Method %s Failed!", m_methods[i].name);
            // The object stays bound. With three methods and the second one missing, m_ids is {id,
            // null, null}, and the first method can still be called.
            return false;
        }
        m_ids[i] = id;
    }
    return true;
}

jmethodID JniBinding::method(size_t index) const {
    return index < m_ids.size() ? m_ids[index] : nullptr;
}

// Belongs directly after a host call, before further JNI work, since few JNI functions may run
// while an exception is pending.
bool clearJavaException(JNIEnv* env, const char* what) {
    if (!env->ExceptionCheck()) {
        return false;
    }
    env->ExceptionDescribe();
    env->ExceptionClear();
    ENGINE_LOG_ERROR(kTag, "%s threw a Java exception", what);
    return true;
}

std::string takeJavaString(JNIEnv* env, jstring text) {
    if (!text) {
        return {};
    }
    std::string result;
    if (const char* chars = env->GetStringUTFChars(text, nullptr)) {
        // Copied before the release, after which chars is no longer valid.
        result = chars;
        env->ReleaseStringUTFChars(text, chars);
    }
    env->DeleteLocalRef(text);
    return result;
}
