#include "hosts/HostOptions.h"

#include <cerrno>
#include <cstdlib>

namespace mossgrove {
namespace {

bool parseSize(const std::string& text, int& width, int& height) {
    const size_t x = text.find('x');
    if (x == std::string::npos) {
        return false;
    }
    char* end = nullptr;
    const long w = std::strtol(text.c_str(), &end, 10);
    if (end != text.c_str() + x) {
        return false;
    }
    const char* heightText = text.c_str() + x + 1;
    const long h = std::strtol(heightText, &end, 10);
    if (*heightText == '\0' || *end != '\0' || w <= 0 || h <= 0 || w > 16384 || h > 16384) {
        return false;
    }
    width = static_cast<int>(w);
    height = static_cast<int>(h);
    return true;
}

}  // namespace

std::string hostUsage() {
    return "usage: mossgrove [options]\n"
           "  --headless                 run without a window (needs --script)\n"
           "  --script FILE              the play script to run headless\n"
           "  --out DIR                  where headless screenshots go (default: out)\n"
           "  --size WxH                 frame size in pixels (e.g. 1080x1920)\n"
           "  --zoom F                   window scale on the desktop\n"
           "  --draw-every-frame         headless: draw the screen on every frame\n"
           "  --data DIR                 folder of the settings file\n"
           "  --album DIR                storage root that photos go under\n"
           "  --audio-log FILE           write one line per audio call\n"
           "  --log FILE                 write every log line\n"
           "  --seed N                   seed of the random source\n"
           "  --deny-permissions         refuse permission requests\n"
           "  --resources DIR            the game's Resources folder\n"
           "  --help                     this text\n";
}

ParsedOptions parseHostOptions(const std::vector<std::string>& arguments) {
    ParsedOptions parsed;
    HostOptions& o = parsed.options;
    for (size_t i = 0; i < arguments.size(); ++i) {
        const std::string& arg = arguments[i];
        auto value = [&](std::string& out) {
            if (i + 1 >= arguments.size()) {
                parsed.error = "option " + arg + " needs a value";
                return false;
            }
            out = arguments[++i];
            return true;
        };
        std::string text;
        if (arg == "--headless") {
            o.headless = true;
        } else if (arg == "--draw-every-frame") {
            o.drawEveryFrame = true;
        } else if (arg == "--deny-permissions") {
            o.denyPermissions = true;
        } else if (arg == "--help" || arg == "-h") {
            o.showHelp = true;
        } else if (arg == "--script") {
            if (!value(o.scriptPath))
                break;
        } else if (arg == "--out") {
            if (!value(o.outDirectory))
                break;
        } else if (arg == "--data") {
            if (!value(o.dataDirectory))
                break;
        } else if (arg == "--album") {
            if (!value(o.albumDirectory))
                break;
        } else if (arg == "--audio-log") {
            if (!value(o.audioLogPath))
                break;
        } else if (arg == "--log") {
            if (!value(o.logPath))
                break;
        } else if (arg == "--resources") {
            if (!value(o.resourceDirectory))
                break;
        } else if (arg == "--size") {
            if (!value(text))
                break;
            if (!parseSize(text, o.frameWidth, o.frameHeight)) {
                parsed.error = "--size wants WxH with positive whole numbers, got \"" + text + "\"";
                break;
            }
        } else if (arg == "--zoom") {
            if (!value(text))
                break;
            char* end = nullptr;
            const float zoom = std::strtof(text.c_str(), &end);
            if (text.empty() || *end != '\0' || !(zoom > 0.0f) || zoom > 16.0f) {
                parsed.error = "--zoom wants a number between 0 and 16, got \"" + text + "\"";
                break;
            }
            o.zoom = zoom;
        } else if (arg == "--seed") {
            if (!value(text))
                break;
            char* end = nullptr;
            errno = 0;
            const unsigned long long seed = std::strtoull(text.c_str(), &end, 10);
            if (text.empty() || text[0] == '-' || *end != '\0' || errno != 0 ||
                seed > 0xffffffffULL) {
                parsed.error =
                    "--seed wants a whole number from 0 to 4294967295, got \"" + text + "\"";
                break;
            }
            o.seed = static_cast<uint32_t>(seed);
        } else {
            parsed.error = "unknown option \"" + arg + "\"";
            break;
        }
    }
    if (parsed.error.empty() && o.headless && o.scriptPath.empty() && !o.showHelp) {
        parsed.error = "--headless needs --script FILE";
    }
    if (parsed.error.empty() && !o.headless && !o.scriptPath.empty()) {
        parsed.error = "--script is for --headless runs";
    }
    return parsed;
}

}  // namespace mossgrove
