package com.plumtide.engine;

/**
 * The phone host's renderer, as the native library sees it: the host calls nativeInit on its GL
 * thread each time its drawing surface is created, with the surface's size in pixels. The first
 * call launches the game; later calls (after the context was lost) only rebuild its graphics.
 */
public class EngineRenderer {
    public native void nativeInit(int width, int height);
}
