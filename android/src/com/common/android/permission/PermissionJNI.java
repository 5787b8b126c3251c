package com.common.android.permission;

import com.common.android.HostCalls;

/** Runtime permission requests; the answer goes back through nativeNotifyGranted. */
public class PermissionJNI {
    public native void nativeInit();

    public native void nativeNotifyGranted(int requestCode, boolean granted);

    public void requestRuntimePermissions(int requestCode, long permissions) {
        HostCalls.add("requestRuntimePermissions " + requestCode + " 0x" + Long.toHexString(permissions));
    }
}
