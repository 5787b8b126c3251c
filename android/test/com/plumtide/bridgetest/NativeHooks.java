package com.plumtide.bridgetest;

/** Test-only entry points into the bridge, as the game would call it on its engine thread. */
final class NativeHooks {
    private NativeHooks() {}

    /** Captures the native log and queues engine-thread work for pumpEngine. */
    static native void install();

    static native String[] takeLog();

    /** Runs the queued engine-thread work on the calling thread; returns how many tasks ran. */
    static native int pumpEngine();

    /** The system-function registration with any object; its result. */
    static native boolean bindSystemFunction(Object host);

    static native void showMoreGames();

    static native void popAlertDialog(String text);

    static native String getSDCardPath();

    static native void refreshDCIM(String path);

    static native boolean openUrl();

    static native void requestRuntimePermissions(int requestCode, long permissions);

    static native void setUserProperty(String key, String value);

    static native void endSession();

    static native void setPermissionDelegate(boolean set);

    static native String[] takePermissionResults();

    /** Saves an 8 x 6 picture to the album "Mossgrove" at the given local time. */
    static native void saveToAlbum(int year, int month, int day, int hour, int minute, int second);

    static native void callHostFromNativeThread();

    /** Queues engine-thread work from a native thread, then forgets it. */
    static native void queueEngineWorkFromNativeThread();
}
