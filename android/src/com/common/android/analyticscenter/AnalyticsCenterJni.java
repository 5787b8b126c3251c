package com.common.android.analyticscenter;

import com.common.android.HostCalls;

/** Analytics; its registration also hands the VM to the native side. */
public class AnalyticsCenterJni {
    public native void nativeInit();

    public void setUserProperties(String key, String value) {
        HostCalls.add("setUserProperties " + key + " " + value);
    }

    public void endSession() {
        HostCalls.add("endSession");
    }
}
