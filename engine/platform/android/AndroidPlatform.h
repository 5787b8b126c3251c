#pragma once

#include "engine/platform/PlatformInbox.h"

namespace engine {

// What a phone host does on its GL thread (the engine thread there), without JNI: it turns the
// host renderer's calls into the inbox's (the game's native entries forward to one instance).
// Every call comes with the host's GL context current, except that a surface may be gone
// between onPause and the next onSurfaceCreated.
//
// The phone's context usually dies while the app is paused, but the host only learns of it
// when a new surface is created; so after a resume the foreground notification waits for the
// first of onSurfaceCreated (a new context, loaded first) and onDrawFrame (the old one lived).
class AndroidPlatform {
public:
    // Android key codes that mean something to the engine.
    static constexpr int KEYCODE_BACK = 4;
    static constexpr int KEYCODE_MENU = 82;

    AndroidPlatform();
    AndroidPlatform(const AndroidPlatform&) = delete;
    AndroidPlatform& operator=(const AndroidPlatform&) = delete;

    // A drawing surface of width x height pixels was created with a new context (the first of
    // the process, or one after a loss): the engine's graphics are loaded into it and the frame
    // is fitted to it. Returns true the first time, when the host's application is still to be
    // made.
    bool onSurfaceCreated(int width, int height);
    // One frame, nowSeconds on a monotonic clock; the inbox makes the step of it. Nothing runs
    // before the first surface.
    void onDrawFrame(double nowSeconds);

    // Touches in surface pixels, origin top-left, y down, each finger in turn.
    void onTouches(TouchPhase phase, int count, const int ids[], const float xs[],
                   const float ys[]);
    // Back and menu go to the engine; true for them, false for any other key (the system's).
    bool onKeyDown(int keyCode);

    // The surface is about to go (the context still current) / the activity is back.
    void onPause() { m_inbox.pause(); }
    void onResume() { m_inbox.resume(); }

    PlatformInbox& getInbox() { return m_inbox; }

private:
    PlatformInbox m_inbox;
    bool m_hadSurface = false;
};

}  // namespace engine
