// The functions the phone host calls. Their names are fixed by the host's Java classes.
#include <jni.h>

#include "Classes/crossplatformapi/RuntimePermissionManager.h"
#include "Classes/crossplatformapi/android/AnalyticsJNI.h"
#include "Classes/crossplatformapi/android/JNIHelper.h"
#include "Classes/crossplatformapi/android/JniBinding.h"
#include "Classes/crossplatformapi/android/MoreGamesJNI.h"
#include "Classes/crossplatformapi/android/RuntimePermissionJNI.h"
#include "Classes/crossplatformapi/android/SystemFunctionJNI.h"

namespace {

// A second system-function object the host registers; the game calls none of its methods.
JniBinding& kwSystemFunction() {
    // The empty method list means that init only takes the two global references. The binding is
    // never freed, so no destructor calls into the VM at process exit.
    static JniBinding* binding = new JniBinding({});
    return *binding;
}

}  // namespace

extern "C" {

// The VM finds a native method by this name: "Java_", the package and class with dots turned into
// underscores, then the method, here com.common.android.system.SystemFunction.nativeInit. If
// either side is renamed alone, the Java call fails with UnsatisfiedLinkError.
JNIEXPORT void JNICALL Java_com_common_android_system_SystemFunction_nativeInit(JNIEnv* env,
                                                                                jobject thiz) {
    SystemFunctionJNI::getInstance()->init(env, thiz);
}

JNIEXPORT void JNICALL Java_com_common_android_system_SystemFunction_nativeDestroy(JNIEnv* env,
                                                                                   jobject) {
    // Only the binding is emptied. The singleton stays, so a later nativeInit can bind a new
    // object.
    SystemFunctionJNI::destroyInstance(env);
}

JNIEXPORT void JNICALL
Java_com_common_android_system_SystemFunction_nativeNotifyNetworkIsReady(JNIEnv*, jobject) {
    // No network listener is registered by the game.
}

JNIEXPORT void JNICALL Java_com_common_android_jni_KwSystemFunction_nativeInit(JNIEnv* env,
                                                                               jobject thiz) {
    kwSystemFunction().init(env, thiz);
}

JNIEXPORT void JNICALL Java_com_common_android_jni_KwSystemFunction_nativeDestroy(JNIEnv* env,
                                                                                  jobject) {
    // Lets the Java object be garbage collected. Calling it twice does no harm, as reset skips
    // null references.
    kwSystemFunction().reset(env);
}

JNIEXPORT void JNICALL Java_com_common_android_moregame_MoreGamesJni_nativeInit(JNIEnv* env,
                                                                                jobject thiz) {
    // The result of init is dropped: a failed lookup shows in the log, and show() checks the id
    // again before it calls.
    MoreGamesJNI::getInstance()->init(env, thiz);
}

JNIEXPORT void JNICALL
Java_com_common_android_moregame_MoreGamesJni_nativeMoreGamesIconDownloaded(JNIEnv*, jobject) {
    MoreGamesJNI::getInstance()->onDownloadImagesFinished();
}

JNIEXPORT void JNICALL Java_com_common_android_permission_PermissionJNI_nativeInit(JNIEnv* env,
                                                                                   jobject thiz) {
    RuntimePermissionJNI::getInstance()->init(env, thiz);
}

JNIEXPORT void JNICALL Java_com_common_android_permission_PermissionJNI_nativeNotifyGranted(
    JNIEnv*, jobject, jint requestCode, jboolean granted) {
    // deliverResult posts to the engine thread, so no delegate runs inside this Java call. The
    // request code passes through unchanged, which lets the delegate match the answer to its
    // request.
    RuntimePermissionManager::getInstance()->deliverResult(static_cast<int>(requestCode),
                                                           granted == JNI_TRUE);
}

JNIEXPORT void JNICALL
Java_com_common_android_analyticscenter_AnalyticsCenterJni_nativeInit(JNIEnv* env, jobject thiz) {
    // The other functions here do not store the VM. Binding works without it, through the env
    // passed in, but later calls from the game get their environment from JNIHelper and need it.
    JNIHelper::init(env);
    AnalyticsJNI::getInstance()->init(env, thiz);
}

}  // extern "C"
