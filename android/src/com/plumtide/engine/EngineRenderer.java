package com.plumtide.engine;

/**
 * The phone host's renderer, as the native library sees it. Every native method is called on
 * the host's GL thread with its context current.
 *
 * <p>nativeInit is called each time the drawing surface is created, with the surface's size in
 * pixels: the first call launches the game; later calls (after the context was lost) only
 * rebuild its graphics. nativeRender draws one frame, which the host then shows. nativeIdle
 * advances the game's clock and timers without drawing; the host calls it instead of rendering
 * while nothing on the screen changes. Both answer with the host's next move: FRAME_NOW (render
 * at once), FRAME_ON_INPUT (wait for input or a wake), IDLE_STEP_NOW (call nativeIdle at once:
 * off-screen work such as the photo's canvas asked for a step that draws no screen, and the
 * frame rendered after it draws), or a positive number of milliseconds after which to call
 * nativeIdle. After input the host calls nativeIdle for its next move, since input is what asks
 * for such work. FramePacer acts on those answers.
 *
 * <p>Touches are in surface pixels, origin top-left; the id and position arrays of one call
 * must have the same length. nativeKeyDown takes an Android key code and returns true when the
 * game handled it (back and menu). nativeOnPause is called before the surface goes (while the
 * context is still current), nativeOnResume when the activity comes back.
 */
public class EngineRenderer {
    /** Render a frame at once: something on the screen is changing. */
    public static final long FRAME_NOW = 0;
    /** Nothing changes until input comes, or the native side wakes the host. */
    public static final long FRAME_ON_INPUT = -1;
    /** An idle step at once, for off-screen work; it answers in turn (a render, as a rule). */
    public static final long IDLE_STEP_NOW = -2;

    private static volatile Runnable wakeListener;

    /**
     * Who hears of work that the native side queued for the GL thread from another thread (a
     * photo written on its worker): it should get a frame rendered soon. The listener runs on
     * that thread. Null: nobody.
     */
    public static void setWakeListener(Runnable listener) {
        wakeListener = listener;
    }

    /** Called by the native side, from any thread. */
    private static void wakeFromNative() {
        Runnable listener = wakeListener;
        if (listener != null) {
            listener.run();
        }
    }

    public native void nativeInit(int width, int height);

    public native long nativeRender();

    public native long nativeIdle();

    public native void nativeTouchesBegin(int id, float x, float y);

    public native void nativeTouchesMove(int[] ids, float[] xs, float[] ys);

    public native void nativeTouchesEnd(int id, float x, float y);

    public native void nativeTouchesCancel(int[] ids, float[] xs, float[] ys);

    public native boolean nativeKeyDown(int keyCode);

    public native void nativeOnPause();

    public native void nativeOnResume();
}
