#include "Classes/Base/RendererEntry.h"

#include "Classes/Base/GameApplication.h"
#include "Classes/crossplatformapi/BackgroundWork.h"
#include "engine/base/Log.h"
#include "engine/platform/android/AndroidPlatform.h"

namespace {

GameApplication* s_application = nullptr;

}  // namespace

void RendererEntry::surfaceCreated(int width, int height) {
    if (!getPlatform().onSurfaceCreated(width, height) || s_application) {
        return;
    }
    // A photo is encoded and written on the worker; its completion comes back through the
    // engine thread's queue, whose wake handler brings the host out of an idle wait. The phone
    // kills the process rather than ending it, so the worker is never turned off.
    BackgroundWork::useWorkerThread(true);
    // Never deleted: the host may call back into the game until the process ends.
    s_application = new GameApplication();
    if (!s_application->applicationDidFinishLaunching()) {
        ENGINE_LOG_ERROR("RendererEntry", "the launch did not succeed");
    }
}

engine::AndroidPlatform& RendererEntry::getPlatform() {
    // Never destroyed, like the application: the host's calls may come until the process ends.
    static engine::AndroidPlatform* platform = new engine::AndroidPlatform();
    return *platform;
}

GameApplication* RendererEntry::getApplication() {
    return s_application;
}
