#pragma once

namespace engine {
class AndroidPlatform;
}

class GameApplication;

// What the phone host's renderer calls do, without JNI (Classes/NativeEntry.cpp forwards to it).
// The GL context of the host's surface must be current.
//
// surfaceCreated, first call: the engine's graphics are loaded and the frame fitted to the
// surface (AndroidPlatform::onSurfaceCreated), the photo's worker thread is turned on
// (BackgroundWork), then the one GameApplication is made and launched. Later calls (the
// context was lost and made again while the process lived): the engine brings its graphics
// into the new context and tells the canvases; the application is not made again and the
// launch does not run again.
class RendererEntry {
public:
    RendererEntry() = delete;

    static void surfaceCreated(int width, int height);
    // The one platform of the process; every other renderer call goes to it.
    static engine::AndroidPlatform& getPlatform();
    // The application, or nullptr before the first call. Lives for the whole process.
    static GameApplication* getApplication();
};
