package com.common.android.system;

import com.common.android.HostCalls;

/** Storage path, media refresh and alerts for the native side. */
public class SystemFunction {
    private final String sdCardPath;

    public SystemFunction(String sdCardPath) {
        this.sdCardPath = sdCardPath;
    }

    public native void nativeInit();

    public native void nativeDestroy();

    public native void nativeNotifyNetworkIsReady();

    public String getSdCardPath() {
        HostCalls.add("getSdCardPath");
        return sdCardPath;
    }

    public void refreshDCIM(String path) {
        HostCalls.add("refreshDCIM " + path);
    }

    public void popAlertDialog(String text) {
        HostCalls.add("popAlertDialog " + text);
    }
}
