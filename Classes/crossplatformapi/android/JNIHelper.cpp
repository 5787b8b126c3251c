/*
 * Keeps the process's JavaVM and gives each calling thread its own JNIEnv from it. init or
 * setJavaVM must store the VM first; until then getJNIEnv returns null. A thread unknown to the VM
 * is attached on its first request and marked in a thread-local object, which detaches it when it
 * ends.
 */
#include "Classes/crossplatformapi/android/JNIHelper.h"

#include <atomic>

#include "engine/base/Log.h"

namespace {

constexpr const char* kTag = "from jni";

std::atomic<JavaVM*> g_javaVM{nullptr};

// Detaches the thread at its end if getJNIEnv attached it. A thread that ends while attached
// leaves the VM waiting for it forever (DestroyJavaVM hangs, and the VM keeps its Thread).
class ThreadDetacher {
public:
    ~ThreadDetacher() {
        if (m_vm) {
            m_vm->DetachCurrentThread();
        }
    }
    void attachedTo(JavaVM* vm) { m_vm = vm; }

private:
    JavaVM* m_vm = nullptr;
};

thread_local ThreadDetacher t_detacher;

}  // namespace

JNIHelper* JNIHelper::getInstance() {
    static JNIHelper* instance = new JNIHelper();
    return instance;
}

void JNIHelper::init(JNIEnv* env) {
    JavaVM* vm = nullptr;
    // On failure a VM stored earlier is kept.
    if (!env || env->GetJavaVM(&vm) != JNI_OK || !vm) {
        ENGINE_LOG_ERROR(kTag, "get JavaVM Failed!");
        return;
    }
    g_javaVM.store(vm);
}

void JNIHelper::setJavaVM(JavaVM* vm) {
    g_javaVM.store(vm);
}

JavaVM* JNIHelper::getJavaVM() {
    return g_javaVM.load();
}

JNIEnv* JNIHelper::getJNIEnv() {
    JavaVM* vm = g_javaVM.load();
    if (!vm) {
        return nullptr;
    }
    void* env = nullptr;
    // JNI_OK also covers threads that Java itself started; they are not marked in t_detacher, so
    // they are never detached from here.
    const jint state = vm->GetEnv(&env, JNI_VERSION_1_6);
    if (state == JNI_OK) {
        return static_cast<JNIEnv*>(env);
    }
    if (state != JNI_EDETACHED) {
        ENGINE_LOG_ERROR(kTag, "GetEnv failed: %d", static_cast<int>(state));
        return nullptr;
    }
    JavaVMAttachArgs args;
    args.version = JNI_VERSION_1_6;
    args.name = const_cast<char*>("NativeThread");
    args.group = nullptr;
    JNIEnv* attached = nullptr;
#if defined(__ANDROID__)
    // Android's jni.h declares this parameter as JNIEnv**, the desktop JDK's as void**, hence the
    // two forms.
    const jint result = vm->AttachCurrentThread(&attached, &args);
#else
    const jint result = vm->AttachCurrentThread(reinterpret_cast<void**>(&attached), &args);
#endif
    if (result != JNI_OK) {
        ENGINE_LOG_ERROR(kTag, "AttachCurrentThread failed");
        return nullptr;
    }
    t_detacher.attachedTo(vm);
    return attached;
}

jobject JNIHelper::makeGlobalRef(JNIEnv* env, jobject object) {
    if (!env || !object) {
        return nullptr;
    }
    jobject global = env->NewGlobalRef(object);
    // The global reference must exist before the local one goes. The local is deleted even when
    // NewGlobalRef returned null, so the caller must not use it afterwards.
    env->DeleteLocalRef(object);
    return global;
}

void JNIHelper::deleteGlobalRef(jobject object) {
    if (!object) {
        return;
    }
    // A global reference is valid on every thread, so the calling thread's environment can delete
    // it.
    if (JNIEnv* env = getJNIEnv()) {
        env->DeleteGlobalRef(object);
    }
}
