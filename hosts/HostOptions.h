#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace mossgrove {

// The command line of `mossgrove`, shared by the window and the headless modes.
struct HostOptions {
    bool headless = false;
    std::string scriptPath;    // --script FILE (headless)
    std::string outDirectory;  // --out DIR (headless screenshots)
    int frameWidth = 0;        // --size WxH; 0: the mode's default
    int frameHeight = 0;
    float zoom = 0.0f;              // --zoom F (window); 0: fit the display
    std::string dataDirectory;      // --data DIR: where the settings file lives
    std::string albumDirectory;     // --album DIR: the storage root photos go under
    std::string audioLogPath;       // --audio-log FILE
    std::string logPath;            // --log FILE
    std::optional<uint32_t> seed;   // --seed N
    bool drawEveryFrame = false;    // --draw-every-frame (headless)
    bool denyPermissions = false;   // --deny-permissions
    std::string resourceDirectory;  // --resources DIR; default: found beside the executable
    bool showHelp = false;          // --help, -h
    bool showVersion = false;       // --version
};

struct ParsedOptions {
    HostOptions options;
    // Empty when the command line was understood.
    std::string error;
};

// Reads the arguments after the program name, GNU style: `--opt value` and `--opt=value`, a
// unique prefix of a long option, `-h`, and `--` to end the options (mossgrove takes no other
// arguments, so anything after it is an error too). Pure apart from getopt_long's global state,
// which it resets: the same arguments always give the same result. Shown text from the
// arguments has its control bytes escaped.
ParsedOptions parseHostOptions(const std::vector<std::string>& arguments);
// The --help text: every option with its default, and the exit codes.
std::string hostUsage();
// "mossgrove VERSION", the --version line.
std::string hostVersion();

}  // namespace mossgrove
