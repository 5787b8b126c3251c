// The game killed with SIGKILL in the middle of its saves (both sound switches, and photos),
// over and over, on one data folder and one album, as a phone's system might kill it. The child
// runs under ptrace, which stops it at every system call; it is killed on entry to the n-th
// call that makes a save durable or visible (fsync or rename), the trials' n spread evenly over
// all the steps one whole run makes, so the kill points fall on every step of every kind of
// save. Guards two faults: a kill between two separate writes of the switches left them
// unequal, and killed saves left their hidden temporaries behind for good.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/ptrace.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "GameRun.h"
#include "engine/io/FileUtils.h"

namespace {

namespace fs = std::filesystem;

const std::string kScript = shelltest::kScripts + "/saves_under_kill.script";
constexpr int kTrials = 20;

bool isSaveStep(long number) {
    switch (number) {
        case SYS_fsync:
        case SYS_fdatasync:
#if defined(SYS_rename)
        case SYS_rename:
#endif
        case SYS_renameat:
#if defined(SYS_renameat2)
        case SYS_renameat2:
#endif
            return true;
        default:
            return false;
    }
}

struct TracedRun {
    pid_t pid = -1;
    int saveSteps = 0;    // entries to save steps seen
    bool killed = false;  // killed by us before it ended
    int exitCode = -1;
};

// Runs the game on the script with `data` as its settings folder and `out`/album as its album
// root, and kills it on entry to its killAt-th save step (never, for 0). Only the main thread is
// traced: it does every save.
TracedRun runTraced(const std::string& data, const std::string& out, int killAt) {
    TracedRun run;
    const pid_t child = ::fork();
    if (child == 0) {
        ::ptrace(PTRACE_TRACEME, 0, nullptr, nullptr);
        // A sanitizer's leak check at exit attaches with ptrace, which a traced process refuses.
        ::setenv("ASAN_OPTIONS", "detect_leaks=0", 1);
        const std::string log = out + "/stderr.txt";
        if (std::freopen(log.c_str(), "a", stdout) == nullptr ||
            std::freopen(log.c_str(), "a", stderr) == nullptr) {
            ::_exit(126);
        }
        const std::string album = out + "/album";
        const std::string shots = out + "/shots";
        const char* args[] = {MOSSGROVE_EXECUTABLE,
                              "--headless",
                              "--script",
                              kScript.c_str(),
                              "--data",
                              data.c_str(),
                              "--album",
                              album.c_str(),
                              "--out",
                              shots.c_str(),
                              "--seed",
                              "7",
                              nullptr};
        ::execv(args[0], const_cast<char* const*>(args));
        ::_exit(127);
    }
    run.pid = child;
    int status = 0;
    // The first stop is the exec's.
    if (child < 0 || ::waitpid(child, &status, 0) != child || !WIFSTOPPED(status)) {
        return run;
    }
    ::ptrace(PTRACE_SETOPTIONS, child, nullptr,
             reinterpret_cast<void*>(PTRACE_O_TRACESYSGOOD | PTRACE_O_EXITKILL));
    int pendingSignal = 0;
    for (;;) {
        ::ptrace(PTRACE_SYSCALL, child, nullptr, reinterpret_cast<void*>(long{pendingSignal}));
        pendingSignal = 0;
        if (::waitpid(child, &status, 0) != child) {
            return run;
        }
        if (WIFEXITED(status)) {
            run.exitCode = WEXITSTATUS(status);
            return run;
        }
        if (WIFSIGNALED(status)) {
            return run;
        }
        if (WSTOPSIG(status) != (SIGTRAP | 0x80)) {
            pendingSignal = WSTOPSIG(status);  // the child's own signal: hand it on
            continue;
        }
        __ptrace_syscall_info info{};
        if (::ptrace(PTRACE_GET_SYSCALL_INFO, child, reinterpret_cast<void*>(sizeof info), &info) <=
            0) {
            continue;
        }
        if (info.op != PTRACE_SYSCALL_INFO_ENTRY || !isSaveStep(static_cast<long>(info.entry.nr))) {
            continue;
        }
        if (++run.saveSteps == killAt) {
            ::kill(child, SIGKILL);
            ::waitpid(child, &status, 0);
            run.killed = true;
            return run;
        }
    }
}

// The hidden files in a folder (all our temporaries are), by name; none for a missing folder.
std::vector<std::string> hiddenFiles(const std::string& folder) {
    std::vector<std::string> names;
    std::error_code error;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder, error)) {
        const std::string name = entry.path().filename().string();
        if (name[0] == '.') {
            names.push_back(name);
        }
    }
    return names;
}

// The photos a run saved go, so that every run finds the same free names and makes the same
// number of steps; hidden files stay for the next run to deal with.
void removeSavedPhotos(const std::string& album) {
    std::error_code error;
    for (const fs::directory_entry& entry : fs::directory_iterator(album, error)) {
        if (entry.path().filename().string()[0] != '.') {
            fs::remove(entry.path(), error);
        }
    }
}

TEST(SavesUnderKill, KilledSavesKeepTheSoundSwitchesTogetherAndLeaveNoTemporaries) {
    const std::string base = shelltest::freshDirectory("saves_under_kill");
    const std::string data = base + "/data";
    const std::string album = base + "/album/Mossgrove";

    // A whole run first: the first launch's settings, and how many save steps the script makes.
    const TracedRun whole = runTraced(data, base, 0);
    ASSERT_EQ(whole.exitCode, 0) << "see " << base << "/stderr.txt";
    ASSERT_GT(whole.saveSteps, kTrials);
    removeSavedPhotos(album);

    int kills = 0;
    bool settingsLeftOver = false;
    bool photoLeftOver = false;
    for (int trial = 0; trial < kTrials; ++trial) {
        const int killAt = 1 + trial * whole.saveSteps / kTrials;
        const TracedRun run = runTraced(data, base, killAt);
        kills += run.killed ? 1 : 0;
        SCOPED_TRACE("trial " + std::to_string(trial) + ", killed at save step " +
                     std::to_string(killAt) + " of " + std::to_string(whole.saveSteps));

        const engine::ValueMap settings =
            engine::FileUtils::getInstance().getValueMapFromFile(data + "/UserDefault.plist");
        ASSERT_TRUE(settings.count("BackgroundState") && settings.count("EffectState"));
        EXPECT_EQ(settings.at("BackgroundState").asBool(), settings.at("EffectState").asBool());
        // The run's start-up removed what earlier kills left; only its own may remain.
        const std::string pid = std::to_string(run.pid);
        for (const std::string& name : hiddenFiles(data)) {
            EXPECT_EQ(name.rfind(".UserDefault.plist.tmp." + pid + ".", 0), 0u)
                << name << " was left by an earlier run";
            settingsLeftOver = true;
        }
        for (const std::string& name : hiddenFiles(album)) {
            const bool own = name.rfind(".photo-" + pid + "-", 0) == 0 ||
                             name.rfind("..photo-" + pid + "-", 0) == 0;
            EXPECT_TRUE(own) << name << " was left by an earlier run";
            photoLeftOver = true;
        }
        removeSavedPhotos(album);
    }
    EXPECT_GT(kills, kTrials / 2);
    // Else the trials never put the removal to the test.
    EXPECT_TRUE(settingsLeftOver);
    EXPECT_TRUE(photoLeftOver);

    // A run after the last kill leaves nothing behind.
    const TracedRun last = runTraced(data, base, 0);
    EXPECT_EQ(last.exitCode, 0);
    EXPECT_TRUE(hiddenFiles(data).empty());
    EXPECT_TRUE(hiddenFiles(album).empty());
    if (!::testing::Test::HasFailure()) {
        fs::remove_all(base);
    }
}

}  // namespace
