#pragma once

#include <functional>

// Hands work from any thread to the engine thread. By default this is the director's queue,
// drained at the start of each frame; tests and hosts without a director may install their own.
class EngineThreadHandoff {
public:
    using Task = std::function<void()>;
    using Runner = std::function<void(Task)>;

    // Thread-safe. The task runs later on the engine thread, never inside this call.
    static void post(Task task);
    // Replaces the runner; an empty runner restores the director's queue.
    static void setRunner(Runner runner);
};
