#pragma once

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/base/RefPtr.h"
#include "engine/io/Image.h"
#include "support/Scratch.h"
#include "support/ScreenshotProbe.h"

namespace hosttest {

using testsupport::meanColour;
using testsupport::near;
using testsupport::readLines;
using testsupport::Rgb;
using testsupport::operator<<;

inline std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

inline bool fileExists(const std::string& path) {
    return std::filesystem::exists(path);
}

// One run of mossgrove_test_host in a fresh scratch folder of its own (kept only when the test
// fails): `script` (when not empty) is written there as "run.script", and the run's standard
// output and error are kept.
struct HostRun {
    std::string directory;
    int exitCode = -1;
    std::string output;
    std::string errors;

    std::string path(const std::string& name) const { return directory + "/" + name; }
    std::string scriptPath() const { return path("run.script"); }
    std::string shotPath(const std::string& name) const { return path("out/" + name); }

    static HostRun prepare(const std::string& name, const std::string& script = "") {
        HostRun run;
        run.directory = testsupport::scratchFolder("hosts_" + name);
        if (!script.empty()) {
            std::ofstream(run.scriptPath()) << script;
        }
        return run;
    }

    // The usual headless run of the script with its outputs in the run's folder.
    static HostRun headless(const std::string& name, const std::string& script,
                            const std::vector<std::string>& extra = {},
                            const std::string& environment = "") {
        HostRun run = prepare(name, script);
        std::vector<std::string> arguments = {
            "--headless",          "--script", run.scriptPath(),   "--out",
            run.path("out"),       "--data",   run.path("data"),   "--audio-log",
            run.path("audio.log"), "--log",    run.path("log.txt")};
        arguments.insert(arguments.end(), extra.begin(), extra.end());
        run.execute(arguments, environment);
        return run;
    }

    // `environment`: "NAME=value ..." put before the command.
    void execute(const std::vector<std::string>& arguments, const std::string& environment = "") {
        std::string command = environment + " " + MOSSGROVE_TEST_HOST;
        for (const std::string& argument : arguments) {
            command += " '" + argument + "'";
        }
        command += " > '" + path("stdout.txt") + "' 2> '" + path("stderr.txt") + "'";
        const int status = std::system(command.c_str());
        exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        output = readFile(path("stdout.txt"));
        errors = readFile(path("stderr.txt"));
    }

    engine::RefPtr<engine::Image> shot(const std::string& name) const {
        engine::RefPtr<engine::Image> image = engine::Image::create();
        image->initWithImageFile(shotPath(name));
        return image;
    }
};

}  // namespace hosttest
