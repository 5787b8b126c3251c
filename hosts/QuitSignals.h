#pragma once

namespace mossgrove {

// SIGINT and SIGTERM end a run cleanly: the handler only notes the signal, the window and
// headless loops see it at their next frame, wind the game down (files closed, settings and
// logs complete) and the process exits with 128 + the signal's number (130, 143). A second
// signal of the same kind while that happens ends the process at once, as usual.
void installQuitSignalHandlers();

// The signal that asked to quit, or 0.
int pendingQuitSignal();

// 128 + signal, the shell's convention for a process ended by a signal.
inline int exitCodeForSignal(int signal) {
    return 128 + signal;
}

}  // namespace mossgrove
