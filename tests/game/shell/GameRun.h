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

namespace shelltest {

inline const std::string kScripts = std::string(MOSSGROVE_SOURCE_DIR) + "/tests/game/scripts";

inline std::vector<std::string> readLines(const std::string& path) {
    std::vector<std::string> lines;
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    return lines;
}

inline int countContaining(const std::vector<std::string>& lines, const std::string& text) {
    int count = 0;
    for (const std::string& line : lines) {
        count += line.find(text) != std::string::npos ? 1 : 0;
    }
    return count;
}

// One run of the built `mossgrove` on a play script, headless, with its outputs in a folder of
// its own. The data folder may be shared between runs to see settings carried over.
// Its folder is removed when the test passes and kept for a look when it fails.
struct GameRun {
    GameRun() = default;
    GameRun(GameRun&& other) noexcept
        : exitCode(other.exitCode),
          baseDirectory(std::exchange(other.baseDirectory, {})),
          outDirectory(std::move(other.outDirectory)),
          audio(std::move(other.audio)),
          log(std::move(other.log)) {}
    GameRun& operator=(GameRun&&) = delete;
    ~GameRun() {
        if (!baseDirectory.empty() && !::testing::Test::HasFailure()) {
            std::error_code ignored;
            std::filesystem::remove_all(baseDirectory, ignored);
        }
    }

    int exitCode = -1;
    std::string baseDirectory;
    std::string outDirectory;
    std::vector<std::string> audio;
    std::vector<std::string> log;

    static GameRun run(const std::string& script, const std::string& name,
                       const std::string& dataDirectory, const std::string& size = "") {
        GameRun result;
        const std::string base = freshDirectory("shell_run_" + name);
        result.baseDirectory = base;
        result.outDirectory = base + "/out";
        const std::string audioLog = base + "/audio.log";
        const std::string logFile = base + "/log.txt";
        std::string command = std::string(MOSSGROVE_EXECUTABLE) + " --headless --script '" +
                              script + "' --out '" + result.outDirectory + "' --data '" +
                              dataDirectory + "' --audio-log '" + audioLog + "' --log '" + logFile +
                              "' --seed 7";
        if (!size.empty()) {
            command += " --size " + size;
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

struct Rgb {
    int r = 0, g = 0, b = 0;
};

// The mean colour of the (2 * radius + 1)^2 pixels around (x, y), origin top-left.
inline Rgb meanColour(const engine::Image* image, int x, int y, int radius = 2) {
    Rgb sum;
    int n = 0;
    const uint8_t* data = image->getData();
    if (!data) {
        return sum;
    }
    for (int dy = -radius; dy <= radius; ++dy) {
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
            ++n;
        }
    }
    if (n > 0) {
        sum.r /= n;
        sum.g /= n;
        sum.b /= n;
    }
    return sum;
}

inline bool near(const Rgb& a, const Rgb& b, int tolerance) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
           std::abs(a.b - b.b) <= tolerance;
}

inline std::ostream& operator<<(std::ostream& out, const Rgb& c) {
    return out << "(" << c.r << ", " << c.g << ", " << c.b << ")";
}

}  // namespace shelltest
