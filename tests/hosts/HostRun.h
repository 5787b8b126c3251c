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

namespace hosttest {

inline std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

inline std::vector<std::string> readLines(const std::string& path) {
    std::vector<std::string> lines;
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    return lines;
}

inline bool fileExists(const std::string& path) {
    return std::filesystem::exists(path);
}

// One run of mossgrove_test_host in a fresh folder of its own: `script` (when not empty) is
// written there as "run.script", and the run's standard output and error are kept.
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
        const std::filesystem::path dir =
            std::filesystem::path(::testing::TempDir()) / ("hosts_" + name);
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        run.directory = dir.string();
        if (!script.empty()) {
            std::ofstream(run.scriptPath()) << script;
        }
        return run;
    }

    // The usual headless run of the script with its outputs in the run's folder.
    static HostRun headless(const std::string& name, const std::string& script,
                            const std::vector<std::string>& extra = {}) {
        HostRun run = prepare(name, script);
        std::vector<std::string> arguments = {
            "--headless",          "--script", run.scriptPath(),   "--out",
            run.path("out"),       "--data",   run.path("data"),   "--audio-log",
            run.path("audio.log"), "--log",    run.path("log.txt")};
        arguments.insert(arguments.end(), extra.begin(), extra.end());
        run.execute(arguments);
        return run;
    }

    void execute(const std::vector<std::string>& arguments) {
        std::string command = MOSSGROVE_TEST_HOST;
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

struct Rgb {
    int r = 0, g = 0, b = 0;
};

inline std::ostream& operator<<(std::ostream& out, const Rgb& c) {
    return out << "(" << c.r << ", " << c.g << ", " << c.b << ")";
}

// The mean colour of the (2 * radius + 1)^2 pixels around (x, y), origin top-left; black when
// the image is empty.
inline Rgb meanColour(const engine::Image* image, int x, int y, int radius = 2) {
    Rgb sum;
    int count = 0;
    const uint8_t* data = image->getData();
    for (int dy = -radius; data && dy <= radius; ++dy) {
        for (int dx = -radius; dx <= radius; ++dx) {
            const int px = x + dx;
            const int py = y + dy;
            if (px < 0 || py < 0 || px >= image->getWidth() || py >= image->getHeight()) {
                continue;
            }
            const uint8_t* p = data + (size_t(py) * image->getWidth() + px) * 4;
            sum.r += p[0];
            sum.g += p[1];
            sum.b += p[2];
            ++count;
        }
    }
    if (count > 0) {
        sum.r /= count;
        sum.g /= count;
        sum.b /= count;
    }
    return sum;
}

inline bool near(const Rgb& a, const Rgb& b, int tolerance) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
           std::abs(a.b - b.b) <= tolerance;
}

}  // namespace hosttest
