package com.common.android;

import java.util.ArrayList;
import java.util.List;

/** What the native side asked of the host, in order; the JVM test reads it. */
public final class HostCalls {
    private static final List<String> calls = new ArrayList<>();

    private HostCalls() {}

    public static synchronized void add(String call) {
        calls.add(call);
    }

    /** The calls so far; forgets them. */
    public static synchronized List<String> take() {
        List<String> copy = new ArrayList<>(calls);
        calls.clear();
        return copy;
    }
}
