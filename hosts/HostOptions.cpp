/*
 * Translates the command line into `HostOptions`, or into one message that names the first
 * problem. `parseHostOptions` runs getopt_long over a private copy of the arguments, sets the
 * plain switches itself and passes options with a value to `takeValue`, which checks and stores
 * them. The `OptionId` values tie the option table, that switch and the messages together. Rules
 * that span several options are checked after the scan, once every word has been read.
 */
#include "hosts/HostOptions.h"

#include <getopt.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "hosts/PrintableText.h"

#ifndef MOSSGROVE_VERSION
// Used when the build defines no version. The value must be a string literal, because
// `hostVersion` joins it to the program name at compile time.
#define MOSSGROVE_VERSION "0"
#endif

namespace mossgrove {
namespace {

// Numbered from 256, above any character code, so an id cannot be mistaken for the 'h', ':' or '?'
// that getopt_long also returns.
enum OptionId {
    kHeadless = 256,
    kScript,
    kOut,
    kSize,
    kZoom,
    kDrawEveryFrame,
    kData,
    kAlbum,
    kAudioLog,
    kLog,
    kSeed,
    kDenyPermissions,
    kResources,
    kHelp,
    kVersion,
};

// The third column is null, which makes getopt_long return the id in the fourth. The closing null
// entry ends the table for getopt_long and for the loops below that stop at a null name.
const struct option kOptions[] = {
    {"headless", no_argument, nullptr, kHeadless},
    {"script", required_argument, nullptr, kScript},
    {"out", required_argument, nullptr, kOut},
    {"size", required_argument, nullptr, kSize},
    {"zoom", required_argument, nullptr, kZoom},
    {"draw-every-frame", no_argument, nullptr, kDrawEveryFrame},
    {"data", required_argument, nullptr, kData},
    {"album", required_argument, nullptr, kAlbum},
    {"audio-log", required_argument, nullptr, kAudioLog},
    {"log", required_argument, nullptr, kLog},
    {"seed", required_argument, nullptr, kSeed},
    {"deny-permissions", no_argument, nullptr, kDenyPermissions},
    {"resources", required_argument, nullptr, kResources},
    {"help", no_argument, nullptr, kHelp},
    {"version", no_argument, nullptr, kVersion},
    {nullptr, 0, nullptr, 0},
};

// '+': stop at the first word that is not an option rather than reorder the arguments;
// ':': report a missing value as ':' and print nothing (the caller shows one message).
constexpr const char* kShortOptions = "+:h";

std::string optionName(int id) {
    // The short form has no entry in the table, so it is answered before the search.
    if (id == 'h') {
        return "-h";
    }
    for (const struct option* o = kOptions; o->name; ++o) {
        if (o->val == id) {
            return std::string("--") + o->name;
        }
    }
    return "?";
}

// The long options that `word` ("--x...", up to any '=') is a prefix of, comma separated.
std::string optionsStartingWith(const std::string& word) {
    if (word.rfind("--", 0) != 0) {
        return "";
    }
    // With `--s=1` the '=' is at 3, so one character is taken and the prefix is "s". Without '='
    // the count is huge and substr stops at the end of the word.
    const std::string prefix = word.substr(2, word.find('=') - 2);
    std::string names;
    int count = 0;
    for (const struct option* o = kOptions; o->name; ++o) {
        // For the prefix "s" this collects "--script, --size, --seed", in table order.
        if (std::strncmp(o->name, prefix.c_str(), prefix.size()) == 0) {
            names += (count++ > 0 ? ", --" : "--") + std::string(o->name);
        }
    }
    // A single match is not ambiguous, so it gives "" like no match at all, and the caller falls
    // through to its next message.
    return count > 1 ? names : "";
}

// Every argument text shown in a message goes through here, so control bytes do not reach the
// terminal raw.
std::string quoted(const std::string& text) {
    return "\"" + printable(text) + "\"";
}

// Takes exactly WIDTHxHEIGHT, such as 1080x1920, with both sides from 1 to 16384. The outputs are
// written only on success, so a refused value leaves the earlier size in place.
bool parseSize(const std::string& text, int& width, int& height) {
    const size_t x = text.find('x');
    if (x == std::string::npos) {
        return false;
    }
    char* end = nullptr;
    const long w = std::strtol(text.c_str(), &end, 10);
    // The width must end right at the 'x'; "10a8x20" stops at the 'a' and is refused.
    if (end != text.c_str() + x) {
        return false;
    }
    const char* heightText = text.c_str() + x + 1;
    const long h = std::strtol(heightText, &end, 10);
    // The first test catches "1080x", where strtol reads nothing and leaves `end` at the
    // terminator. Numbers too big for a long come back as its limits, so the range test refuses
    // them too.
    if (*heightText == '\0' || *end != '\0' || w <= 0 || h <= 0 || w > 16384 || h > 16384) {
        return false;
    }
    width = static_cast<int>(w);
    height = static_cast<int>(h);
    return true;
}

// Stores the value of option `id`; "" when it is good, else the message.
std::string takeValue(int id, const std::string& text, HostOptions& o) {
    switch (id) {
        case kScript:
            o.scriptPath = text;
            break;
        case kOut:
            o.outDirectory = text;
            break;
        case kData:
            o.dataDirectory = text;
            break;
        case kAlbum:
            o.albumDirectory = text;
            break;
        case kAudioLog:
            o.audioLogPath = text;
            break;
        case kLog:
            o.logPath = text;
            break;
        case kResources:
            o.resourceDirectory = text;
            break;
        case kSize:
            if (!parseSize(text, o.frameWidth, o.frameHeight)) {
                return "--size wants WxH with positive whole numbers, got " + quoted(text);
            }
            break;
        case kZoom: {
            char* end = nullptr;
            const float zoom = std::strtof(text.c_str(), &end);
            // Written as `!(zoom > 0.0f)` so that "nan" is refused as well: it would pass a test
            // for `zoom <= 0.0f`. An infinite value fails the upper limit.
            if (text.empty() || *end != '\0' || !(zoom > 0.0f) || zoom > 16.0f) {
                return "--zoom wants a number between 0 and 16, got " + quoted(text);
            }
            o.zoom = zoom;
            break;
        }
        case kSeed: {
            char* end = nullptr;
            // strtoull sets errno on overflow but does not clear it on success, so an old value
            // would make a good seed look bad.
            errno = 0;
            const unsigned long long seed = std::strtoull(text.c_str(), &end, 10);
            // A leading minus is refused explicitly, because strtoull would negate the number in
            // unsigned arithmetic instead of failing. 4294967296 fits the wide type and is caught
            // by the last test.
            if (text.empty() || text[0] == '-' || *end != '\0' || errno != 0 ||
                seed > 0xffffffffULL) {
                return "--seed wants a whole number from 0 to 4294967295, got " + quoted(text);
            }
            o.seed = static_cast<uint32_t>(seed);
            break;
        }
        default:
            break;
    }
    return "";
}

}  // namespace

std::string hostVersion() {
    return "mossgrove " MOSSGROVE_VERSION;
}

// This text is kept by hand: a new entry in `kOptions`, or a changed limit or default, needs its
// line here too.
std::string hostUsage() {
    return "usage: mossgrove [options]\n"
           "Plays Mossgrove in a window, or headless (no window) following a play script.\n"
           "Options take their value as --opt VALUE or --opt=VALUE; -- ends the options.\n"
           "\n"
           "  --headless                 run without a window (needs --script)\n"
           "  --script FILE              the play script to run headless\n"
           "  --out DIR                  where headless screenshots go (default: out)\n"
           "  --size WxH                 frame size in pixels (e.g. 1080x1920; default: the\n"
           "                             script's size line, else 768x1024; in a window, 3:4\n"
           "                             to fit the display)\n"
           "  --zoom F                   window scale on the desktop, above 0 and at most 16\n"
           "                             (default: fit the display)\n"
           "  --draw-every-frame         headless: draw the screen on every frame (default:\n"
           "                             only the frames that are shot)\n"
           "  --data DIR                 folder of the settings file (default:\n"
           "                             $XDG_DATA_HOME/mossgrove, else ~/.local/share/mossgrove)\n"
           "  --album DIR                storage root that photos go under, in DIR/Mossgrove\n"
           "                             (default: your Pictures folder)\n"
           "  --audio-log FILE           write one line per audio call (default: none)\n"
           "  --log FILE                 write every log line (default: none)\n"
           "  --seed N                   seed of the random source, 0 to 4294967295 (default: 1)\n"
           "  --deny-permissions         refuse permission requests (default: grant them)\n"
           "  --resources DIR            the game's data folder (default: ../share/mossgrove\n"
           "                             beside the executable, else the build tree's Resources)\n"
           "  -h, --help                 this text\n"
           "  --version                  the version\n"
           "\n"
           "Exit codes:\n"
           "  0    the script ended, the game ended itself or the window was closed\n"
           "  1    the game cannot run: no data folder, no graphics context, no display,\n"
           "       an unwritable output file or folder\n"
           "  2    an unknown option, a bad value or a malformed play script line\n"
           "  130  ended by SIGINT (Ctrl+C)\n"
           "  143  ended by SIGTERM\n";
}

// Options read before an error stay filled in, so a caller must look at `error` before using them.
ParsedOptions parseHostOptions(const std::vector<std::string>& arguments) {
    ParsedOptions parsed;
    HostOptions& o = parsed.options;

    // getopt_long wants a mutable, null-terminated argv with the program name first.
    std::vector<std::string> words;
    words.reserve(arguments.size() + 1);
    words.emplace_back("mossgrove");
    words.insert(words.end(), arguments.begin(), arguments.end());
    // These pointers lead into the strings of `words`, so they are taken only once that vector is
    // complete; adding a word later could move the strings and leave the pointers dangling.
    std::vector<char*> argv;
    for (std::string& word : words) {
        argv.push_back(word.data());
    }
    argv.push_back(nullptr);
    const int argc = static_cast<int>(words.size());

    optind = 0;  // glibc: 0 starts a fresh scan, forgetting the state of any earlier one
    // Keeps getopt_long from printing its own message; the text goes back in `parsed.error`.
    opterr = 0;
    bool endedByDashes = false;
    for (;;) {
        // The position of the word about to be scanned. An `optind` of 0 only asks for a restart,
        // and scanning then begins at word 1.
        const int before = optind == 0 ? 1 : optind;
        const int id = getopt_long(argc, argv.data(), kShortOptions, kOptions, nullptr);
        if (id == -1) {
            // -1 comes at the end of the words, at a plain word and at "--", but only "--" moves
            // `optind` past itself. In `--headless -- x` the scan stands at word 2 and ends at 3,
            // so "x" is reported as coming after "--". At the end of the words the first test
            // fails, so the null entry is not compared.
            endedByDashes = optind == before + 1 && std::strcmp(argv[before], "--") == 0;
            break;
        }
        if (id == ':') {
            parsed.error = "option " + optionName(optopt) + " needs a value";
            break;
        }
        if (id == '?') {
            const std::string word = argv[optind - 1];
            // `optopt` tells the cases apart. It holds the id for `--headless=1`, a switch given a
            // value; the character for `-x`; and 0 for a long option that is unknown or ambiguous.
            // Of those last two, `--s` matches several names and gets the list, while `--foo=3`
            // matches none and is reported as "--foo".
            if (optopt != 0 && optopt != '?' && word.rfind("--", 0) == 0 &&
                word.find('=') != std::string::npos) {
                parsed.error = "option " + optionName(optopt) + " takes no value";
            } else if (optopt != 0 && word.rfind("--", 0) != 0) {
                parsed.error = "unknown option " + quoted(std::string("-") + char(optopt));
            } else if (const std::string matches = optionsStartingWith(word); !matches.empty()) {
                parsed.error = "option " + quoted(word.substr(0, word.find('='))) +
                               " is ambiguous: " + matches;
            } else {
                parsed.error = "unknown option " + quoted(word.substr(0, word.find('=')));
            }
            break;
        }
        switch (id) {
            case kHeadless:
                o.headless = true;
                break;
            case kDrawEveryFrame:
                o.drawEveryFrame = true;
                break;
            case kDenyPermissions:
                o.denyPermissions = true;
                break;
            case kHelp:
            case 'h':
                o.showHelp = true;
                break;
            case kVersion:
                o.showVersion = true;
                break;
            default:
                parsed.error = takeValue(id, optarg ? optarg : "", o);
                break;
        }
        // A `break` inside the switch leaves only the switch, so the scan is stopped here. The
        // first problem is the one reported.
        if (!parsed.error.empty()) {
            break;
        }
    }
    if (parsed.error.empty() && optind < argc) {
        // Not an option, and mossgrove takes no other words.
        parsed.error = endedByDashes ? "unexpected argument " + quoted(argv[optind]) + " after --"
                                     : "unknown option " + quoted(argv[optind]);
    }
    // The next getopt_long scan in the process starts afresh as well.
    optind = 0;
    // Asking for help or the version excuses `--headless` from naming a script, since nothing will
    // be run.
    const bool informational = o.showHelp || o.showVersion;
    if (parsed.error.empty() && o.headless && o.scriptPath.empty() && !informational) {
        parsed.error = "--headless needs --script FILE";
    }
    if (parsed.error.empty() && !o.headless && !o.scriptPath.empty()) {
        parsed.error = "--script is for --headless runs";
    }
    return parsed;
}

}  // namespace mossgrove
