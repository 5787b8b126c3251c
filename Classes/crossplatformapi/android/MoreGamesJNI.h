#pragma once

#include <jni.h>

#include "Classes/crossplatformapi/android/JniBinding.h"

// The host's more-games object.
class MoreGamesJNI {
public:
    static MoreGamesJNI* getInstance();

    bool init(JNIEnv* env, jobject object);
    // Host "show"(1, a new empty HashMap); skipped with "MoreGamesJNI::show() failed!" while
    // the object is not bound.
    void show();
    // The host's notice that its icons are downloaded; nothing listens.
    void onDownloadImagesFinished();

private:
    MoreGamesJNI();

    JniBinding m_binding;
};
