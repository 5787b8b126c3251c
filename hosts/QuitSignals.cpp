#include "hosts/QuitSignals.h"

#include <csignal>

namespace mossgrove {
namespace {

volatile std::sig_atomic_t g_signal = 0;

void noteSignal(int signal) {
    g_signal = signal;
}

}  // namespace

void installQuitSignalHandlers() {
    struct sigaction action {};
    action.sa_handler = noteSignal;
    sigemptyset(&action.sa_mask);
    // Once only: the next signal takes its default action, so a stuck shutdown can be killed.
    action.sa_flags = SA_RESETHAND;
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
}

int pendingQuitSignal() {
    return g_signal;
}

}  // namespace mossgrove
