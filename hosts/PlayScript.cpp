/*
 * Reads a play script into a list of commands whose arguments are already checked, so that the
 * runner can use them without tests of its own. `loadPlayScript` fetches the text and
 * `parsePlayScript` goes through it line by line: it drops the comment, splits the words, matches
 * the verb and its argument count, then checks the ranges. The first bad line ends the parse with
 * a numbered message and an empty command list, so a script is run whole or not at all.
 */
#include "hosts/PlayScript.h"

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "hosts/PrintableText.h"

namespace mossgrove {
namespace {

using Kind = ScriptCommand::Kind;

// `numbers` is the exact count of values the verb takes, neither a minimum nor a maximum.
struct Form {
    Kind kind;
    int numbers;
};

// Holds the verbs whose arguments are all numbers. `key` and `shot` take words and are handled
// apart in the parser.
const std::map<std::string, Form>& forms() {
    static const std::map<std::string, Form> table = {
        {"size", {Kind::Size, 2}},
        {"seed", {Kind::Seed, 1}},
        {"wait", {Kind::Wait, 1}},
        {"down", {Kind::Down, 2}},
        {"move", {Kind::Move, 2}},
        {"up", {Kind::Up, 2}},
        {"tap", {Kind::Tap, 2}},
        {"drag", {Kind::Drag, 5}},
        {"background", {Kind::Background, 0}},
        {"foreground", {Kind::Foreground, 0}},
        {"lose-context", {Kind::LoseContext, 0}},
    };
    return table;
}

// The whole word must be used up, so "12px" fails. strtod also accepts "nan" and "inf", and turns
// "1e999" into infinity; the last test refuses these. `out` is written even on failure.
bool parseNumber(const std::string& word, double& out) {
    char* end = nullptr;
    out = std::strtod(word.c_str(), &end);
    return !word.empty() && *end == '\0' && std::isfinite(out);
}

// A screenshot name is a plain file name: it can never point outside the output folder.
bool isPlainPngName(const std::string& name) {
    // Five characters are the least: one and ".png". The size is tested first because `size() - 4`
    // would wrap around for a shorter name.
    if (name.size() < 5 || name.compare(name.size() - 4, 4, ".png") != 0 || name[0] == '.') {
        return false;
    }
    for (char c : name) {
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                        (c >= '0' && c <= '9') || c == '-' || c == '_' || c == '.';
        if (!ok) {
            return false;
        }
    }
    return true;
}

}  // namespace

PlayScript parsePlayScript(const std::string& text) {
    PlayScript script;
    // Editors on some systems start a UTF-8 file with a byte-order mark.
    constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
    const bool marked = std::string_view(text).substr(0, kByteOrderMark.size()) == kByteOrderMark;
    std::istringstream input(marked ? text.substr(kByteOrderMark.size()) : text);
    std::string rawLine;
    int lineNumber = 0;
    // Reads the line number at the moment of the call and returns a copy of the script, so `return
    // fail(...)` ends the parse in one step.
    auto fail = [&](const std::string& message) {
        script.error = "line " + std::to_string(lineNumber) + ": " + message;
        script.commands.clear();
        return script;
    };
    while (std::getline(input, rawLine)) {
        ++lineNumber;
        // A '#' starts a comment even inside a word: `shot a#b.png` is read as `shot a` and then
        // refused.
        const size_t hash = rawLine.find('#');
        std::istringstream words(hash == std::string::npos ? rawLine : rawLine.substr(0, hash));
        std::vector<std::string> parts;
        for (std::string word; words >> word;) {
            parts.push_back(word);
        }
        // Blank and comment-only lines are skipped after being counted, so messages match the
        // numbering an editor shows.
        if (parts.empty()) {
            continue;
        }
        const std::string& verb = parts[0];
        ScriptCommand command;
        command.line = lineNumber;
        if (verb == "key") {
            if (parts.size() != 2 || (parts[1] != "back" && parts[1] != "menu")) {
                return fail("\"key\" wants \"back\" or \"menu\"");
            }
            command.kind = parts[1] == "back" ? Kind::KeyBack : Kind::KeyMenu;
        } else if (verb == "shot") {
            if (parts.size() != 2 || !isPlainPngName(parts[1])) {
                return fail(
                    "\"shot\" wants one plain file name ending in .png (letters, digits, - _ .)");
            }
            command.kind = Kind::Shot;
            command.name = parts[1];
        } else {
            auto form = forms().find(verb);
            if (form == forms().end()) {
                return fail("unknown command \"" + printable(verb) + "\"");
            }
            command.kind = form->second.kind;
            // The verb itself is not counted: `tap 10` has two parts, so 1 is compared with 2 and
            // the line is refused.
            if (static_cast<int>(parts.size()) - 1 != form->second.numbers) {
                return fail("\"" + verb + "\" wants " + std::to_string(form->second.numbers) +
                            " number(s)");
            }
            for (size_t i = 1; i < parts.size(); ++i) {
                double number = 0;
                if (!parseNumber(parts[i], number)) {
                    return fail("\"" + printable(parts[i]) + "\" is not a number");
                }
                command.numbers.push_back(number);
            }
        }
        switch (command.kind) {
            case Kind::Size:
                // An accepted size is itself added to the list below, so a second size line is
                // refused too.
                if (!script.commands.empty()) {
                    return fail("\"size\" must come first");
                }
                if (command.numbers[0] < 1 || command.numbers[1] < 1 || command.numbers[0] > 8192 ||
                    command.numbers[1] > 8192 ||
                    command.numbers[0] != std::floor(command.numbers[0]) ||
                    command.numbers[1] != std::floor(command.numbers[1])) {
                    return fail("\"size\" wants two whole numbers from 1 to 8192");
                }
                script.frameWidth = static_cast<int>(command.numbers[0]);
                script.frameHeight = static_cast<int>(command.numbers[1]);
                break;
            case Kind::Seed:
                // A double holds every whole number in this range exactly, so the runner's
                // conversion to 32 bits loses nothing.
                if (command.numbers[0] < 0 || command.numbers[0] > 4294967295.0 ||
                    command.numbers[0] != std::floor(command.numbers[0])) {
                    return fail("\"seed\" wants a whole number from 0 to 4294967295");
                }
                break;
            case Kind::Wait:
            case Kind::Drag:
                // The last number is the seconds in both forms: the only one of `wait`, the fifth
                // of `drag`. The limit keeps the frame count at 216000 or less, well inside an
                // int.
                if (command.numbers.back() < 0 || command.numbers.back() > 3600) {
                    return fail("seconds must be from 0 to 3600");
                }
                break;
            default:
                break;
        }
        script.commands.push_back(command);
    }
    return script;
}

PlayScript loadPlayScript(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    // A folder opens like a file and reads as nothing, which would run an empty script.
    std::error_code ignored;
    // The error_code form does not throw; if the path cannot be examined, it counts as not being a
    // folder.
    if (!file || std::filesystem::is_directory(path, ignored)) {
        PlayScript script;
        script.error = "cannot read the script \"" + printable(path) + "\"";
        return script;
    }
    std::ostringstream text;
    // An empty file gives empty text, which parses to a script with no commands and no error.
    text << file.rdbuf();
    return parsePlayScript(text.str());
}

}  // namespace mossgrove
