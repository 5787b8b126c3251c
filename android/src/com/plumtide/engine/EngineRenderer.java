package com.plumtide.engine;

/**
 * The phone host's renderer, as the native library sees it. Every method is called on the
 * host's GL thread with its context current.
 *
 * <p>nativeInit is called each time the drawing surface is created, with the surface's size in
 * pixels: the first call launches the game; later calls (after the context was lost) only
 * rebuild its graphics. nativeRender runs one frame. Touches are in surface pixels, origin
 * top-left; the id and position arrays of one call must have the same length. nativeKeyDown
 * takes an Android key code and returns true when the game handled it (back and menu).
 * nativeOnPause is called before the surface goes (while the context is still current),
 * nativeOnResume when the activity comes back.
 */
public class EngineRenderer {
    public native void nativeInit(int width, int height);

    public native void nativeRender();

    public native void nativeTouchesBegin(int id, float x, float y);

    public native void nativeTouchesMove(int[] ids, float[] xs, float[] ys);

    public native void nativeTouchesEnd(int id, float x, float y);

    public native void nativeTouchesCancel(int[] ids, float[] xs, float[] ys);

    public native boolean nativeKeyDown(int keyCode);

    public native void nativeOnPause();

    public native void nativeOnResume();
}
