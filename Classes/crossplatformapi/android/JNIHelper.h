#pragma once

#include <jni.h>

// The process's Java VM and the per-thread JNI environments.
class JNIHelper {
public:
    static JNIHelper* getInstance();

    // Keeps the VM of env; logs "get JavaVM Failed!" when it cannot be read.
    static void init(JNIEnv* env);
    // Keeps the VM directly (library load); nullptr forgets it.
    static void setJavaVM(JavaVM* vm);
    static JavaVM* getJavaVM();

    // The calling thread's environment, attaching the thread as "NativeThread" when needed.
    // A thread attached here is detached when it ends. nullptr with no VM or when attaching
    // fails.
    JNIEnv* getJNIEnv();

    // A new global reference to object; the local reference passed in is deleted.
    jobject makeGlobalRef(JNIEnv* env, jobject object);
    // Deletes a global reference; nothing for nullptr.
    void deleteGlobalRef(jobject object);

private:
    JNIHelper() = default;
};
