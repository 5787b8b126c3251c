package com.plumtide.bridgetest;

import com.common.android.HostCalls;

/** A system-function host that lacks "refreshDCIM", the second method looked up. */
public class BrokenSystemFunction {
    public String getSdCardPath() {
        HostCalls.add("broken getSdCardPath");
        return "/broken";
    }

    public void popAlertDialog(String text) {
        HostCalls.add("broken popAlertDialog " + text);
    }
}
