#pragma once

// Runs one disabled test of the running test binary in a second process, for tests of what
// makes a test fail (the failure listener, fatal GL errors): the probe is
// `TEST(Suite, DISABLED_Name)` and is asked for as "Suite.DISABLED_Name".

#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <string>

namespace testsupport {

struct ProbeRun {
    int exitCode = -1;   // -1 when it did not exit by itself
    int signal = 0;      // the signal that ended it, if one did
    std::string output;  // standard output and error
};

inline ProbeRun runProbe(const std::string& test) {
    ProbeRun run;
    char self[4096] = {};
    const ssize_t length = ::readlink("/proc/self/exe", self, sizeof self - 1);
    if (length <= 0) {
        return run;
    }
    const std::string command = "'" + std::string(self) +
                                "' --gtest_also_run_disabled_tests --gtest_filter=" + test +
                                " 2>&1";
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) {
        return run;
    }
    char buffer[1024];
    while (size_t n = std::fread(buffer, 1, sizeof buffer, pipe)) {
        run.output.append(buffer, n);
    }
    const int status = ::pclose(pipe);
    if (WIFEXITED(status)) {
        run.exitCode = WEXITSTATUS(status);
    }
    // The shell reports a child killed by a signal as 128 + the signal.
    if (run.exitCode > 128) {
        run.signal = run.exitCode - 128;
        run.exitCode = -1;
    }
    return run;
}

}  // namespace testsupport
