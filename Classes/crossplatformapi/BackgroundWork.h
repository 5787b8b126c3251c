#pragma once

#include <functional>

// Runs work away from the engine thread: encoding and writing a photo. Tasks run one at a time
// in the order posted. By default a task runs at once, inside post(), on the calling thread:
// right for hosts with one thread and for runs that must be byte-identical (headless, tests),
// since the result then reaches the engine at a frame fixed by the script. A host that can
// spare a thread turns the worker on. A task hands its result back through
// EngineThreadHandoff, never by touching engine objects itself.
class BackgroundWork {
public:
    using Task = std::function<void()>;

    // Thread-safe.
    static void post(Task task);

    // On: tasks go to one worker thread. Off (the default): tasks posted from now on run at
    // once; turning it off first lets the worker finish every task posted and joins it.
    static void useWorkerThread(bool enabled);
    static bool isUsingWorkerThread();

    // Blocks until every task posted so far has run (it waits on the worker, it does not poll).
    static void waitUntilIdle();
};
