// The library-load and renderer-initialisation entry points that the phone host calls. The
// host's renderer class, com.plumtide.engine.EngineRenderer, calls nativeInit each time its
// drawing surface is created.
#include <jni.h>

#include "Classes/Base/RendererEntry.h"
#include "Classes/crossplatformapi/android/JNIHelper.h"

extern "C" {

JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM* vm, void*) {
    JNIHelper::setJavaVM(vm);
    return JNI_VERSION_1_4;
}

JNIEXPORT void JNICALL Java_com_plumtide_engine_EngineRenderer_nativeInit(JNIEnv*, jobject,
                                                                          jint width, jint height) {
    RendererEntry::surfaceCreated(static_cast<int>(width), static_cast<int>(height));
}

}  // extern "C"
