// The entry points that the phone host calls. The host's renderer class,
// com.plumtide.engine.EngineRenderer, calls nativeInit each time its drawing surface is created
// and the others on its GL thread for each frame, idle step, touch, key and lifecycle change.
// nativeRender and nativeIdle answer with the host's next move (AndroidPlatform's FrameWait:
// 0 render at once, -1 wait for input, else an idle step after that many milliseconds); work
// queued for the engine thread from another thread (a photo written) wakes the host through
// EngineRenderer.wakeFromNative.
#include <jni.h>

#include <vector>

#include "Classes/Base/RendererEntry.h"
#include "Classes/crossplatformapi/android/JNIHelper.h"
#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/platform/android/AndroidPlatform.h"

namespace {

const char* const TAG = "NativeEntry";

// EngineRenderer and its static wake method, found while the library loads: a thread that the
// native side started and attached later finds only the system's classes, not the app's.
jclass g_rendererClass = nullptr;
jmethodID g_wakeFromNative = nullptr;

void wakeTheHost() {
    if (!g_rendererClass || !g_wakeFromNative) {
        return;
    }
    JNIEnv* env = JNIHelper::getInstance()->getJNIEnv();
    if (!env) {
        return;
    }
    env->CallStaticVoidMethod(g_rendererClass, g_wakeFromNative);
    if (env->ExceptionCheck()) {
        env->ExceptionClear();
        ENGINE_LOG_ERROR(TAG,
                         "EngineRenderer.wakeFromNative threw; the host wakes at its next input");
    }
}

void findWakeTarget(JavaVM* vm) {
    JNIEnv* env = nullptr;
    if (vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_6) != JNI_OK || !env) {
        return;
    }
    jclass renderer = env->FindClass("com/plumtide/engine/EngineRenderer");
    if (!renderer) {
        env->ExceptionClear();
        ENGINE_LOG_ERROR(TAG, "no class com.plumtide.engine.EngineRenderer; the host is not woken");
        return;
    }
    jmethodID wake = env->GetStaticMethodID(renderer, "wakeFromNative", "()V");
    if (!wake) {
        env->ExceptionClear();
        ENGINE_LOG_ERROR(TAG, "EngineRenderer has no wakeFromNative(); the host is not woken");
        env->DeleteLocalRef(renderer);
        return;
    }
    g_rendererClass = static_cast<jclass>(env->NewGlobalRef(renderer));
    g_wakeFromNative = wake;
    env->DeleteLocalRef(renderer);
    engine::Director::getInstance()->setWakeHandler(wakeTheHost);
}

void forwardOneTouch(engine::TouchPhase phase, jint id, jfloat x, jfloat y) {
    RendererEntry::getPlatform().getInbox().touch(phase, static_cast<int>(id),
                                                  static_cast<float>(x), static_cast<float>(y));
}

// The three arrays must be there and of one length; the host's copies are only read, so they
// are released without copying back.
void forwardTouches(JNIEnv* env, const char* what, engine::TouchPhase phase, jintArray ids,
                    jfloatArray xs, jfloatArray ys) {
    if (!ids || !xs || !ys) {
        ENGINE_LOG_ERROR(TAG, "%s: a touch array is null; touches ignored", what);
        return;
    }
    const jsize count = env->GetArrayLength(ids);
    const jsize xCount = env->GetArrayLength(xs);
    const jsize yCount = env->GetArrayLength(ys);
    if (count != xCount || count != yCount) {
        ENGINE_LOG_ERROR(TAG, "%s: %d ids but %d x and %d y; touches ignored", what,
                         static_cast<int>(count), static_cast<int>(xCount),
                         static_cast<int>(yCount));
        return;
    }
    if (count == 0) {
        return;
    }
    jint* idElements = env->GetIntArrayElements(ids, nullptr);
    jfloat* xElements = env->GetFloatArrayElements(xs, nullptr);
    jfloat* yElements = env->GetFloatArrayElements(ys, nullptr);
    if (idElements && xElements && yElements) {
        // jint is int and jfloat is float on every ABI the host runs on, but copy rather than
        // rely on it.
        std::vector<int> touchIds(idElements, idElements + count);
        std::vector<float> touchXs(xElements, xElements + count);
        std::vector<float> touchYs(yElements, yElements + count);
        RendererEntry::getPlatform().onTouches(phase, static_cast<int>(count), touchIds.data(),
                                               touchXs.data(), touchYs.data());
    } else {
        ENGINE_LOG_ERROR(TAG, "%s: the touch arrays could not be read; touches ignored", what);
    }
    if (yElements) {
        env->ReleaseFloatArrayElements(ys, yElements, JNI_ABORT);
    }
    if (xElements) {
        env->ReleaseFloatArrayElements(xs, xElements, JNI_ABORT);
    }
    if (idElements) {
        env->ReleaseIntArrayElements(ids, idElements, JNI_ABORT);
    }
}

}  // namespace

extern "C" {

JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM* vm, void*) {
    JNIHelper::setJavaVM(vm);
    findWakeTarget(vm);
    return JNI_VERSION_1_4;
}

JNIEXPORT void JNICALL Java_com_plumtide_engine_EngineRenderer_nativeInit(JNIEnv*, jobject,
                                                                          jint width, jint height) {
    RendererEntry::surfaceCreated(static_cast<int>(width), static_cast<int>(height));
}

JNIEXPORT jlong JNICALL Java_com_plumtide_engine_EngineRenderer_nativeRender(JNIEnv*, jobject) {
    return static_cast<jlong>(
        RendererEntry::getPlatform().onDrawFrame(engine::Clock::monotonicSeconds()));
}

JNIEXPORT jlong JNICALL Java_com_plumtide_engine_EngineRenderer_nativeIdle(JNIEnv*, jobject) {
    return static_cast<jlong>(
        RendererEntry::getPlatform().onIdle(engine::Clock::monotonicSeconds()));
}

JNIEXPORT void JNICALL Java_com_plumtide_engine_EngineRenderer_nativeTouchesBegin(JNIEnv*, jobject,
                                                                                  jint id, jfloat x,
                                                                                  jfloat y) {
    forwardOneTouch(engine::TouchPhase::Began, id, x, y);
}

JNIEXPORT void JNICALL Java_com_plumtide_engine_EngineRenderer_nativeTouchesMove(
    JNIEnv* env, jobject, jintArray ids, jfloatArray xs, jfloatArray ys) {
    forwardTouches(env, "nativeTouchesMove", engine::TouchPhase::Moved, ids, xs, ys);
}

JNIEXPORT void JNICALL Java_com_plumtide_engine_EngineRenderer_nativeTouchesEnd(JNIEnv*, jobject,
                                                                                jint id, jfloat x,
                                                                                jfloat y) {
    forwardOneTouch(engine::TouchPhase::Ended, id, x, y);
}

JNIEXPORT void JNICALL Java_com_plumtide_engine_EngineRenderer_nativeTouchesCancel(
    JNIEnv* env, jobject, jintArray ids, jfloatArray xs, jfloatArray ys) {
    forwardTouches(env, "nativeTouchesCancel", engine::TouchPhase::Cancelled, ids, xs, ys);
}

JNIEXPORT jboolean JNICALL Java_com_plumtide_engine_EngineRenderer_nativeKeyDown(JNIEnv*, jobject,
                                                                                 jint keyCode) {
    return RendererEntry::getPlatform().onKeyDown(static_cast<int>(keyCode)) ? JNI_TRUE : JNI_FALSE;
}

JNIEXPORT void JNICALL Java_com_plumtide_engine_EngineRenderer_nativeOnPause(JNIEnv*, jobject) {
    RendererEntry::getPlatform().onPause();
}

JNIEXPORT void JNICALL Java_com_plumtide_engine_EngineRenderer_nativeOnResume(JNIEnv*, jobject) {
    RendererEntry::getPlatform().onResume();
}

}  // extern "C"
