package com.common.android.jni;

/** A second system-function object; the native side keeps it but calls nothing on it. */
public class KwSystemFunction {
    public native void nativeInit();

    public native void nativeDestroy();
}
