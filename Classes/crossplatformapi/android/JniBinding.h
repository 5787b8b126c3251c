#pragma once

#include <jni.h>

#include <initializer_list>
#include <string>
#include <vector>

// One host object registered through JNI: global references to it and its class, and the ids of
// the methods the game may call, looked up in a fixed order.
class JniBinding {
public:
    struct HostMethod {
        const char* name;
        const char* signature;
    };

    explicit JniBinding(std::initializer_list<HostMethod> methods);
    ~JniBinding();
    JniBinding(const JniBinding&) = delete;
    JniBinding& operator=(const JniBinding&) = delete;

    // Takes the object's class, keeps global references to both and looks the methods up in
    // order. On the first failure logs "Cache Java Obj Failed!" or "get Method <name> Failed!"
    // (tag "from jni") and returns false; ids after the failing one stay empty. A new
    // registration replaces the previous one.
    bool init(JNIEnv* env, jobject object);

    // Releases the global references (through env, or the calling thread's environment when
    // env is nullptr) and forgets the ids.
    void reset(JNIEnv* env = nullptr);

    jobject object() const { return m_object; }
    // The id of methods[index], nullptr if not looked up.
    jmethodID method(size_t index) const;
    bool isBound() const { return m_object != nullptr; }

private:
    std::vector<HostMethod> m_methods;
    std::vector<jmethodID> m_ids;
    jobject m_class = nullptr;
    jobject m_object = nullptr;
};

// Clears and logs a pending Java exception after a host call; true if there was one.
bool clearJavaException(JNIEnv* env, const char* what);

// Copies a Java string into UTF-8 and deletes the local reference; "" for null.
std::string takeJavaString(JNIEnv* env, jstring text);
