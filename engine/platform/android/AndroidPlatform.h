#pragma once

namespace engine {

// What a phone host does each frame and on its lifecycle changes, without JNI (the game's
// native entries forward to it). Every call comes on the host's GL thread, which is the engine
// thread on a phone, with the host's GL context current.
class AndroidPlatform {
public:
    // Android key codes that mean something to the engine.
    static constexpr int KEYCODE_BACK = 4;
    static constexpr int KEYCODE_MENU = 82;
    // The longest step one frame may take, however long the host stalled.
    static constexpr double MAX_FRAME_TIME = 0.25;

    AndroidPlatform() = delete;

    // One director frame. dt is the time since the previous call (1/60 s for the first one,
    // clamped to [0, MAX_FRAME_TIME]). Does nothing while no application exists.
    static void onDrawFrame(double nowSeconds);

    // Touches in frame pixels, origin top-left, y down; forwarded to the director's view.
    static void onTouchesBegin(int count, const int ids[], const float xs[], const float ys[]);
    static void onTouchesMove(int count, const int ids[], const float xs[], const float ys[]);
    static void onTouchesEnd(int count, const int ids[], const float xs[], const float ys[]);
    static void onTouchesCancel(int count, const int ids[], const float xs[], const float ys[]);

    // Back and menu go to the KeypadDispatcher; true for them, false for any other key.
    static bool onKeyDown(int keyCode);

    // The surface is about to go: posts "event_come_to_background" while the context is still
    // current, then calls the application's enter-background hook.
    static void onPause();
    // Calls the application's enter-foreground hook. "event_come_to_foreground" is the
    // renderer entry's to post, once the new surface's context is ready.
    static void onResume();

    // Forgets the previous frame's time, so the next frame is a first frame again (after a
    // pause, and for tests).
    static void resetFrameClock();
};

}  // namespace engine
