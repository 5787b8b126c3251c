/*
 * Creates folders per process and remembers each path in one of two lists, depending on whether a
 * test is running. Settling a list empties it and then deletes the folders or prints their paths.
 * The lists are shared under a mutex, which is not held during the file work.
 */
#include "Scratch.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <mutex>
#include <vector>

namespace testsupport {

namespace {

struct Made {
    std::mutex mutex;
    std::vector<std::string> duringTest;
    std::vector<std::string> outsideTests;
};

Made& made() {
    // Never freed, so it stays usable while other static objects are being destroyed.
    static Made* instance = new Made();
    return *instance;
}

}  // namespace

std::string scratchFolder(const std::string& name) {
    // The name "shots" in process 4711 gives a folder ending in "shots_4711". Asking again for the
    // same name in that process empties the same folder, so two sets of files need two names.
    const std::filesystem::path folder =
        std::filesystem::path(::testing::TempDir()) / (name + "_" + std::to_string(::getpid()));
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
    // Errors are not reported here; a folder that could not be made shows only when the caller
    // uses the path.
    std::filesystem::create_directories(folder, ignored);
    // GoogleTest has no current test during a suite's set-up, so folders made there go to the list
    // settled at program end.
    const bool inTest = ::testing::UnitTest::GetInstance()->current_test_info() != nullptr;
    Made& m = made();
    std::lock_guard<std::mutex> lock(m.mutex);
    std::vector<std::string>& folders = inTest ? m.duringTest : m.outsideTests;
    const std::string path = folder.string();
    // Asked for twice, a folder is still settled once.
    for (const std::string& known : folders) {
        if (known == path) {
            return path;
        }
    }
    folders.push_back(path);
    return path;
}

namespace {
// The pointer to member picks the list, so both kinds of folder share this code.
void settle(std::vector<std::string> Made::*list, bool passed) {
    std::vector<std::string> folders;
    {
        Made& m = made();
        std::lock_guard<std::mutex> lock(m.mutex);
        // The swap takes the paths and leaves the list empty in one step, so the next test starts
        // with none and no folder is settled twice.
        folders.swap(m.*list);
    }
    for (const std::string& folder : folders) {
        if (passed) {
            std::error_code ignored;
            std::filesystem::remove_all(folder, ignored);
        } else {
            std::printf("Kept for a look after the failure: %s\n", folder.c_str());
        }
    }
    // Pushes the notices out now, so that a crash in a later test cannot lose them in the buffer.
    std::fflush(stdout);
}
}  // namespace

void settleScratchFolders(bool passed) {
    settle(&Made::duringTest, passed);
}

void settleSuiteScratchFolders(bool passed) {
    settle(&Made::outsideTests, passed);
}

}  // namespace testsupport
