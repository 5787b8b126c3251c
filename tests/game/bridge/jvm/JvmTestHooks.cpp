// Entry points of com.plumtide.bridgetest.NativeHooks: they let the JVM test drive the bridge
// the way the game does (engine-thread calls, photo saves, a permission delegate) and read the
// log. The "engine thread" here is whichever Java thread calls pumpEngine.
#include <jni.h>

#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "Classes/crossplatformapi/Analytics.h"
#include "Classes/crossplatformapi/CAndJava.h"
#include "Classes/crossplatformapi/EngineThreadHandoff.h"
#include "Classes/crossplatformapi/PemInternalLibManager.h"
#include "Classes/crossplatformapi/RuntimePermissionManager.h"
#include "Classes/crossplatformapi/android/JNIHelper.h"
#include "Classes/crossplatformapi/android/SystemFunctionJNI.h"
#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/io/Image.h"

namespace {

// Guards the four variables below, which the log sink, the task runner and the delegate may touch
// from different threads. It is not recursive, so it must not be held while code that could log,
// queue a task or report a result is running.
std::mutex g_mutex;
std::vector<std::string> g_log;
std::vector<EngineThreadHandoff::Task> g_engineQueue;
std::vector<std::string> g_results;
// Until the first pumpEngine call this default id matches no running thread, so a result that
// arrives earlier is recorded as "on another thread".
std::thread::id g_engineThread;

// Turns each answer into a line such as "5 granted on the engine thread", comparing the calling
// thread with the one that last called pumpEngine. It takes g_mutex itself, so whoever calls it
// must not hold that lock.
class RecordingDelegate : public RuntimePermissionDelegate {
public:
    void onPermissionGrantedResult(int requestCode, bool granted) override {
        std::lock_guard<std::mutex> lock(g_mutex);
        const bool onEngine = std::this_thread::get_id() == g_engineThread;
        g_results.push_back(std::to_string(requestCode) + (granted ? " granted" : " refused") +
                            (onEngine ? " on the engine thread" : " on another thread"));
    }
};

// Has static lifetime because the permission manager keeps its address after the hook that set it
// has returned.
RecordingDelegate g_delegate;

// Copies a Java string into a std::string, so the result does not depend on the JVM's buffer. A
// null reference gives an empty string, which callers cannot tell from an empty Java string.
std::string fromJava(JNIEnv* env, jstring text) {
    if (!text) {
        return {};
    }
    const char* chars = env->GetStringUTFChars(text, nullptr);
    // GetStringUTFChars returns null when it fails; the result is then empty and there is nothing
    // to release.
    std::string result = chars ? chars : "";
    if (chars) {
        env->ReleaseStringUTFChars(text, chars);
    }
    return result;
}

// Builds a String[] of the same length and order as lines; an empty vector gives an empty array,
// not null. The returned local reference belongs to the caller, which hands it back to Java.
jobjectArray toJavaArray(JNIEnv* env, const std::vector<std::string>& lines) {
    jclass stringClass = env->FindClass("java/lang/String");
    jobjectArray array =
        env->NewObjectArray(static_cast<jsize>(lines.size()), stringClass, nullptr);
    for (size_t i = 0; i < lines.size(); ++i) {
        jstring line = env->NewStringUTF(lines[i].c_str());
        env->SetObjectArrayElement(array, static_cast<jsize>(i), line);
        // Local references otherwise last until the native method returns, so a long log would
        // pile up one for each line.
        env->DeleteLocalRef(line);
    }
    env->DeleteLocalRef(stringClass);
    return array;
}

// Records into com.common.android.HostCalls so that native events and host calls share one order.
void recordHostCall(const std::string& text) {
    JNIEnv* env = JNIHelper::getInstance()->getJNIEnv();
    // On a native thread with no Java frame on its stack, FindClass uses the system class loader,
    // so HostCalls must be visible there for the worker's calls to work.
    jclass calls = env->FindClass("com/common/android/HostCalls");
    jmethodID add = env->GetStaticMethodID(calls, "add", "(Ljava/lang/String;)V");
    jstring javaText = env->NewStringUTF(text.c_str());
    env->CallStaticVoidMethod(calls, add, javaText);
    env->ExceptionCheck();
    env->DeleteLocalRef(javaText);
    env->DeleteLocalRef(calls);
}

// The Java name of the calling thread, as the VM knows it.
std::string javaThreadName(JNIEnv* env) {
    jclass threadClass = env->FindClass("java/lang/Thread");
    jmethodID current =
        env->GetStaticMethodID(threadClass, "currentThread", "()Ljava/lang/Thread;");
    jmethodID getName = env->GetMethodID(threadClass, "getName", "()Ljava/lang/String;");
    // -Xcheck:jni wants every call's exception state looked at; neither call can throw here.
    jobject thread = env->CallStaticObjectMethod(threadClass, current);
    env->ExceptionCheck();
    auto name = static_cast<jstring>(env->CallObjectMethod(thread, getName));
    env->ExceptionCheck();
    std::string result = fromJava(env, name);
    // A natively created thread has no return to Java that would free these references, so they
    // are dropped by hand. The text has already been copied into result.
    env->DeleteLocalRef(name);
    env->DeleteLocalRef(thread);
    env->DeleteLocalRef(threadClass);
    return result;
}

}  // namespace

extern "C" {

// Redirects the log and the engine handoff into the globals above. It has to run before the
// actions whose log lines or queued tasks a test wants to see through takeLog and pumpEngine.
JNIEXPORT void JNICALL Java_com_plumtide_bridgetest_NativeHooks_install(JNIEnv*, jclass) {
    engine::setStandardErrorLogging(false);
    engine::addLogSink([](engine::LogLevel level, std::string_view tag, std::string_view message) {
        std::lock_guard<std::mutex> lock(g_mutex);
        // Error gets "E/" and every other level "D/", so tag "Photo" with message "saved" becomes
        // "D/Photo: saved" unless it is an error.
        g_log.push_back(std::string(level == engine::LogLevel::Error ? "E/" : "D/") +
                        std::string(tag) + ": " + std::string(message));
    });
    EngineThreadHandoff::setRunner([](EngineThreadHandoff::Task task) {
        std::lock_guard<std::mutex> lock(g_mutex);
        // The task is only stored here, whichever thread hands it over; it runs when pumpEngine is
        // next called.
        g_engineQueue.push_back(std::move(task));
    });
}

JNIEXPORT jobjectArray JNICALL Java_com_plumtide_bridgetest_NativeHooks_takeLog(JNIEnv* env,
                                                                                jclass) {
    std::vector<std::string> lines;
    {
        std::lock_guard<std::mutex> lock(g_mutex);
        // Swapping empties the log in the same step, so each line is returned once, and the Java
        // array is built after the lock is released.
        lines.swap(g_log);
    }
    return toJavaArray(env, lines);
}

// Makes the calling thread the engine thread and runs the tasks queued so far, in order. The count
// returned covers this batch only: if two tasks are waiting and one queues a third, the result is
// 2 and the third runs on the next call.
JNIEXPORT jint JNICALL Java_com_plumtide_bridgetest_NativeHooks_pumpEngine(JNIEnv*, jclass) {
    std::vector<EngineThreadHandoff::Task> tasks;
    {
        std::lock_guard<std::mutex> lock(g_mutex);
        g_engineThread = std::this_thread::get_id();
        // Tasks are taken out under the lock but run without it, since a task that logs, queues
        // more work or reports a permission result locks g_mutex again and would deadlock. It also
        // keeps the loop's vector from growing while it is being walked.
        tasks.swap(g_engineQueue);
    }
    for (auto& task : tasks) {
        task();
    }
    return static_cast<jint>(tasks.size());
}

JNIEXPORT jboolean JNICALL
Java_com_plumtide_bridgetest_NativeHooks_bindSystemFunction(JNIEnv* env, jclass, jobject host) {
    return SystemFunctionJNI::getInstance()->init(env, host) ? JNI_TRUE : JNI_FALSE;
}

JNIEXPORT void JNICALL Java_com_plumtide_bridgetest_NativeHooks_showMoreGames(JNIEnv*, jclass) {
    PemInternalLibManager::getInstance()->showMoreGames();
}

JNIEXPORT void JNICALL Java_com_plumtide_bridgetest_NativeHooks_popAlertDialog(JNIEnv* env, jclass,
                                                                               jstring text) {
    PemInternalLibManager::getInstance()->popAlertDialog(fromJava(env, text));
}

JNIEXPORT jstring JNICALL Java_com_plumtide_bridgetest_NativeHooks_getSDCardPath(JNIEnv* env,
                                                                                 jclass) {
    return env->NewStringUTF(PemInternalLibManager::getInstance()->getSDCardPath().c_str());
}

JNIEXPORT void JNICALL Java_com_plumtide_bridgetest_NativeHooks_refreshDCIM(JNIEnv* env, jclass,
                                                                            jstring path) {
    PemInternalLibManager::getInstance()->refreshDCIM(fromJava(env, path));
}

JNIEXPORT jboolean JNICALL Java_com_plumtide_bridgetest_NativeHooks_openUrl(JNIEnv*, jclass) {
    return CAndJava::cOpenUrl() ? JNI_TRUE : JNI_FALSE;
}

JNIEXPORT void JNICALL Java_com_plumtide_bridgetest_NativeHooks_requestRuntimePermissions(
    JNIEnv*, jclass, jint requestCode, jlong permissions) {
    // Nothing is returned to Java here. An answer shows up in takePermissionResults only if
    // g_delegate is the manager's delegate when it arrives.
    RuntimePermissionManager::getInstance()->requestRuntimePermissions(requestCode, permissions);
}

JNIEXPORT void JNICALL Java_com_plumtide_bridgetest_NativeHooks_setUserProperty(JNIEnv* env, jclass,
                                                                                jstring key,
                                                                                jstring value) {
    Analytics::getInstance()->setUserProperty(fromJava(env, key), fromJava(env, value));
}

JNIEXPORT void JNICALL Java_com_plumtide_bridgetest_NativeHooks_endSession(JNIEnv*, jclass) {
    Analytics::getInstance()->endSession();
}

JNIEXPORT void JNICALL
Java_com_plumtide_bridgetest_NativeHooks_setPermissionDelegate(JNIEnv*, jclass, jboolean set) {
    auto* manager = RuntimePermissionManager::getInstance();
    if (set) {
        manager->setDelegate(&g_delegate);
    } else {
        // Clears the delegate only if g_delegate is the current one; a different delegate would
        // stay set.
        manager->removeDelegate(&g_delegate);
    }
}

JNIEXPORT jobjectArray JNICALL
Java_com_plumtide_bridgetest_NativeHooks_takePermissionResults(JNIEnv* env, jclass) {
    std::vector<std::string> results;
    {
        std::lock_guard<std::mutex> lock(g_mutex);
        results.swap(g_results);
    }
    return toJavaArray(env, results);
}

// Saves a small picture at the given local time; the completion is recorded as a host call.
JNIEXPORT void JNICALL Java_com_plumtide_bridgetest_NativeHooks_saveToAlbum(
    JNIEnv*, jclass, jint year, jint month, jint day, jint hour, jint minute, jint second) {
    std::tm when{};
    // std::tm counts years from 1900 and months from 0, so March 2024 is stored as 124 and 2.
    when.tm_year = year - 1900;
    when.tm_mon = month - 1;
    when.tm_mday = day;
    when.tm_hour = hour;
    when.tm_min = minute;
    when.tm_sec = second;
    engine::Clock::setFixedLocalTime(&when);
    // 8 by 6 pixels of four bytes each make 192 bytes, all set to 200.
    std::vector<uint8_t> pixels(8 * 6 * 4, 200);
    auto* image = new engine::Image();
    image->initWithRawData(pixels.data(), 8, 6);
    // The completion captures nothing, so it does not matter if it runs after this function has
    // returned.
    PemInternalLibManager::getInstance()->saveToAlbum(
        image, [](bool ok) { recordHostCall(ok ? "completion true" : "completion false"); },
        "Mossgrove");
    // Gives up the reference that came with new; the image must not be used here afterwards.
    image->release();
    // Lifts the fixed time so that it does not carry over into later hooks.
    engine::Clock::setFixedLocalTime(nullptr);
}

// Calls the host from a thread that the VM has never seen, records the name it was attached
// under, then lets that thread end.
JNIEXPORT void JNICALL Java_com_plumtide_bridgetest_NativeHooks_callHostFromNativeThread(JNIEnv*,
                                                                                         jclass) {
    std::thread worker([] {
        // The bridge call comes before this lambda asks for a JNIEnv itself, so the thread gets
        // attached by the bridge's own route.
        PemInternalLibManager::getInstance()->popAlertDialog("from a worker");
        JNIEnv* env = JNIHelper::getInstance()->getJNIEnv();
        recordHostCall("worker attached as " + javaThreadName(env));
    });
    // Waits until the worker has ended, so its host calls are recorded before Java continues;
    // destroying a joinable std::thread would terminate the process.
    worker.join();
}

// Work queued for the engine thread from a native thread, as a photo's completion is: the
// director wakes the host from that thread. The queue is forgotten again (no frames run here).
JNIEXPORT void JNICALL
Java_com_plumtide_bridgetest_NativeHooks_queueEngineWorkFromNativeThread(JNIEnv*, jclass) {
    // The task is empty because only the act of queueing it from a foreign thread matters.
    std::thread worker([] { engine::Director::getInstance()->runOnEngineThread([] {}); });
    worker.join();
    // Comes after the join, so the worker has finished queueing before the director is reset.
    engine::Director::getInstance()->reset();
}

}  // extern "C"
