package com.common.android.moregame;

import com.common.android.HostCalls;
import java.util.HashMap;

/** The more-games page. */
public class MoreGamesJni {
    public native void nativeInit();

    public native void nativeMoreGamesIconDownloaded();

    public void show(int mode, HashMap<?, ?> parameters) {
        HostCalls.add("show " + mode + " " + parameters.getClass().getName() + " " + parameters);
    }
}
