#pragma once

class GameApplication;

// What the phone host's renderer-initialisation call does, without JNI (Classes/NativeEntry.cpp
// forwards to it). The GL context of the host's surface must be current.
//
// First call: loads the default programs, sets the view's frame size, creates the one
// GameApplication and runs its launch. Later calls (the context was lost and made again while
// the process lived): invalidates the cached drawing state, reloads the programs and textures,
// posts "event_come_to_foreground" and restores the director's drawing defaults with an opaque
// black clear colour; the application is not created again and the launch does not run again.
class RendererEntry {
public:
    RendererEntry() = delete;

    static void surfaceCreated(int width, int height);
    // The application, or nullptr before the first call. Lives for the whole process.
    static GameApplication* getApplication();
};
