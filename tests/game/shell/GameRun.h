#pragma once

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "ShellFixture.h"
#include "engine/base/RefPtr.h"
#include "engine/io/FileUtils.h"
#include "engine/io/Image.h"
#include "support/ScreenshotProbe.h"

namespace shelltest {

using testsupport::meanColour;
using testsupport::near;
using testsupport::readLines;
using testsupport::Rgb;
using testsupport::operator<<;

inline const std::string kScripts = std::string(MOSSGROVE_SOURCE_DIR) + "/tests/game/scripts";

inline int countContaining(const std::vector<std::string>& lines, const std::string& text) {
    int count = 0;
    for (const std::string& line : lines) {
        count += line.find(text) != std::string::npos ? 1 : 0;
    }
    return count;
}

// One run of the built `mossgrove` on a play script, headless, with its outputs in a scratch
// folder of its own (kept only when the test fails). The data folder may be shared between
// runs to see settings carried over.
struct GameRun {
    int exitCode = -1;
    std::string baseDirectory;
    std::string outDirectory;
    // Photos go here, never into the user's pictures folder.
    std::string albumDirectory;
    std::vector<std::string> audio;
    std::vector<std::string> log;

    // `extra`: more command-line arguments, as they are to appear on it.
    static GameRun run(const std::string& script, const std::string& name,
                       const std::string& dataDirectory, const std::string& size = "",
                       const std::string& extra = "") {
        GameRun result;
        const std::string base = freshDirectory("shell_run_" + name);
        result.baseDirectory = base;
        result.outDirectory = base + "/out";
        result.albumDirectory = base + "/album";
        const std::string audioLog = base + "/audio.log";
        const std::string logFile = base + "/log.txt";
        std::string command = std::string(MOSSGROVE_EXECUTABLE) + " --headless --script '" +
                              script + "' --out '" + result.outDirectory + "' --data '" +
                              dataDirectory + "' --album '" + result.albumDirectory +
                              "' --audio-log '" + audioLog + "' --log '" + logFile + "' --seed 7";
        if (!size.empty()) {
            command += " --size " + size;
        }
        if (!extra.empty()) {
            command += " " + extra;
        }
        command += " > '" + base + "/stderr.txt' 2>&1";
        const int status = std::system(command.c_str());
        result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        result.audio = readLines(audioLog);
        result.log = readLines(logFile);
        return result;
    }

    bool hasShot(const std::string& name) const {
        return engine::FileUtils::getInstance().isFileExist(outDirectory + "/" + name);
    }
    engine::RefPtr<engine::Image> shot(const std::string& name) const {
        engine::RefPtr<engine::Image> image = engine::Image::create();
        image->initWithImageFile(outDirectory + "/" + name);
        return image;
    }
};

}  // namespace shelltest
