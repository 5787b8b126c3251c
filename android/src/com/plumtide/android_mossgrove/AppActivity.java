package com.plumtide.android_mossgrove;

import com.common.android.HostCalls;

/** The host activity's static entry for the privacy policy. */
public class AppActivity {
    /** What OpenUrl answers; the test changes it to see it come back. */
    public static volatile int openUrlResult = 1;

    public static int OpenUrl() {
        HostCalls.add("OpenUrl");
        return openUrlResult;
    }
}
