// Asset check driven by the code: every picture, sound and data file name that the game's
// sources spell out, or form from a pattern, exists in Resources/. The sources are scanned for
// string literals; a name pattern or fragment the tables below do not know fails the check, so
// a new way of forming names cannot slip past it.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "Classes/Base/SearchPaths.h"
#include "engine/base/Value.h"
#include "engine/io/FileUtils.h"
#include "support/FailureListener.h"
#include "support/Scratch.h"

namespace {

namespace fs = std::filesystem;

// MOSSGROVE_SOURCE_DIR comes from the build. kSource must stay above kResources, which is built
// from it: constants of one file are initialised in order.
const std::string kSource = MOSSGROVE_SOURCE_DIR;
const std::string kResources = kSource + "/Resources";

struct Literal {
    // The content between the quotes, with each escaping backslash dropped and the character after
    // it kept.
    std::string text;
    std::string place;  // file:line
};

// The string literals of a C++ source, comments skipped. Raw strings (the embedded shader) are
// skipped too: they hold no names.
std::vector<Literal> literalsOf(const fs::path& path) {
    std::ifstream in(path);
    std::stringstream buffer;
    buffer << in.rdbuf();
    const std::string code = buffer.str();
    const std::string file = fs::relative(path, kSource).string();
    std::vector<Literal> literals;
    int line = 1;
    // A single pass over the characters. A branch that consumes more than one of them leaves i on
    // the last one it used, since the loop's ++i then steps past it.
    for (size_t i = 0; i < code.size(); ++i) {
        const char c = code[i];
        if (c == '\n') {
            ++line;
        } else if (code.compare(i, 2, "//") == 0) {
            // Stops just before the newline, so that the next turn counts it. On a last line
            // without one, npos - 1 becomes npos after ++i and ends the loop.
            i = code.find('\n', i) - 1;
        } else if (code.compare(i, 2, "/*") == 0) {
            // The search starts after the opening mark, so its own star cannot be taken for the
            // start of the closing one.
            const size_t end = code.find("*/", i + 2);
            // Newlines that are jumped over still count, or the places of all later literals would
            // be too low.
            for (size_t k = i; k < end; ++k) {
                line += code[k] == '\n';
            }
            i = end + 1;
        } else if (c == '\'') {
            // Lands on the closing quote: two characters on for 'x', three for an escaped one such
            // as '\"'. Without this branch a quote character would open a string that is not
            // there.
            i += code[i + 1] == '\\' ? 3 : 2;
        } else if (c == 'R' && code.compare(i + 1, 1, "\"") == 0) {
            // The delimiter lies between the quote and the parenthesis: for R"glsl( it is glsl, so
            // the search is for )glsl" and quotes inside the raw text end nothing.
            const size_t open = code.find('(', i);
            const std::string close = ")" + code.substr(i + 2, open - i - 2) + "\"";
            const size_t end = code.find(close, open);
            for (size_t k = i; k < end; ++k) {
                line += code[k] == '\n';
            }
            i = end + close.size() - 1;
        } else if (c == '"') {
            std::string text;
            for (++i; i < code.size() && code[i] != '"'; ++i) {
                // The backslash is skipped and the next character taken as it is, so an escaped
                // quote does not end the literal. Other escapes are not translated: \n in a source
                // becomes a plain n.
                if (code[i] == '\\') {
                    ++i;
                }
                text += code[i];
            }
            literals.push_back({text, file + ":" + std::to_string(line)});
        }
    }
    return literals;
}

// The order is whatever the file system gives, so no check may rely on it.
std::vector<fs::path> gameSources() {
    std::vector<fs::path> sources;
    for (const auto& entry : fs::recursive_directory_iterator(kSource + "/Classes")) {
        const std::string extension = entry.path().extension().string();
        if (entry.is_regular_file() && (extension == ".cpp" || extension == ".h")) {
            sources.push_back(entry.path());
        }
    }
    return sources;
}

// The vector from literalsOf lives until its loop ends and belongs to nobody else, so the texts
// can be moved out.
std::vector<Literal> gameLiterals() {
    std::vector<Literal> all;
    for (const fs::path& source : gameSources()) {
        for (Literal& literal : literalsOf(source)) {
            all.push_back(std::move(literal));
        }
    }
    return all;
}

// Patterns with one placeholder ignore b, which printf allows. Only integers are passed, so a
// pattern must not hold other placeholders; the result is cut at 127 characters.
std::string format(const std::string& pattern, int a, int b = 0) {
    char text[128];
    std::snprintf(text, sizeof text, pattern.c_str(), a, b);
    return text;
}

// Both ends are included. The 0 in a pattern such as hat_0%d.png is a plain character and not a
// width, so 9 gives hat_09.png and 10 gives hat_010.png.
std::vector<std::string> numbered(const std::string& pattern, int first, int last) {
    std::vector<std::string> names;
    for (int n = first; n <= last; ++n) {
        names.push_back(format(pattern, n));
    }
    return names;
}

// One name for each skin letter: _eye.png gives w_eye.png, y_eye.png and b_eye.png.
std::vector<std::string> perSkin(const std::string& suffix) {
    return {"w" + suffix, "y" + suffix, "b" + suffix};
}

// Printf patterns of pictures and sounds found in the code, with every name the game fills them
// in to (the ranges come from the screens' tables and random draws).
const std::map<std::string, std::vector<std::string>>& patterns() {
    // The key is the literal exactly as the sources spell it, since the test looks it up
    // unchanged; a pattern changed there needs the same change here.
    static const std::map<std::string, std::vector<std::string>> table = {
        {"icon_hair_0%d.png", numbered("icon_hair_0%d.png", 1, 8)},
        {"icon_glasses_0%d.png", numbered("icon_glasses_0%d.png", 1, 10)},
        {"icon_hat_0%d.png", numbered("icon_hat_0%d.png", 1, 14)},
        {"icon_accessories_0%d.png", numbered("icon_accessories_0%d.png", 1, 7)},
        {"icon_clothes_0%d.png", numbered("icon_clothes_0%d.png", 1, 12)},
        {"icon_hair_0%d_%d.png",
         {"icon_hair_09_1.png", "icon_hair_09_2.png", "icon_hair_09_3.png"}},
        {"tool%d.png", numbered("tool%d.png", 1, 11)},
        {"tool%d_2.png", numbered("tool%d_2.png", 1, 11)},
        {"tool%d_%d.png", {"tool8_2.png", "tool8_3.png"}},
        {"spray_water_%d.png", numbered("spray_water_%d.png", 1, 3)},
        {"Hum%uMusic", numbered("Hum%uMusic", 1, 10)},
        {"SelectFilter%u", numbered("SelectFilter%u", 1, 10)},
        {"Ouch%uMusic", numbered("Ouch%uMusic", 1, 7)},
    };
    return table;
}

// Picture names' tails that the code joins to a prefix, with the names they end up in.
const std::map<std::string, std::vector<std::string>>& fragments() {
    // The key is only the tail that stands alone in the code; what comes before it, such as w_eye
    // before .png, appears just in the names.
    static const std::map<std::string, std::vector<std::string>> table = {
        {".png", perSkin("_eye.png")},  // also every other name's extension
        {"_l.png", perSkin("_eye_l.png")},
        {"_r.png", perSkin("_eye_r.png")},
        {"_c.png", perSkin("_eye_c.png")},
        {"_model.png", perSkin("_model.png")},
        {"_mouth.png", perSkin("_mouth.png")},
        {"_pain.png", perSkin("_pain.png")},
        {"_smile.png", perSkin("_smile.png")},
        // Photos are written, not read.
        {".jpg", {}},
    };
    return table;
}

// numberedImageName(prefix, n[, tail]): prefix + "_0" + n + tail, for the numbers dress-up
// offers (the ninth hair style comes per model, "_1.png" to "_3.png").
const std::map<std::string, std::vector<std::string>>& numberedPrefixes() {
    static const std::map<std::string, std::vector<std::string>> table = [] {
        std::map<std::string, std::vector<std::string>> t = {
            {"hair", numbered("hair_0%d.png", 1, 8)},
            {"glasses", numbered("glasses_0%d.png", 1, 10)},
            {"hat", numbered("hat_0%d.png", 1, 14)},
            {"accessories", numbered("accessories_0%d.png", 1, 7)},
            {"clothes", numbered("clothes_0%d.png", 1, 12)},
        };
        // The list for hair ends up with eleven names: hair_01.png to hair_08.png, then
        // hair_09_1.png to hair_09_3.png.
        for (const std::string& name : numbered("hair_09_%d.png", 1, 3)) {
            t["hair"].push_back(name);
        }
        return t;
    }();
    return table;
}

// Data files the game writes rather than reads.
const std::set<std::string> kWrittenFiles = {"UserDefault.plist"};
// Literals shaped like a sound pattern that name something else (an analytics event).
const std::set<std::string> kNotNames = {"OpenUrl%d"};

// Accepts % as well, so printf patterns match, and an empty stem, so a bare .png does. The test
// sorts out these two cases before it takes a text for a whole name.
bool isPictureName(const std::string& s) {
    static const std::regex picture(R"([A-Za-z0-9_%./-]*\.(png|jpg|jpeg))");
    return std::regex_match(s, picture);
}
// Needs at least one character before the extension and allows spaces, but no %.
bool isDataFileName(const std::string& s) {
    static const std::regex data(R"([A-Za-z0-9_./ -]+\.(plist|html|ttf))");
    return std::regex_match(s, data);
}
// The whole text must match: Hum1Music does, while Music alone does not, as a capital letter has
// to come before it.
bool isSoundName(const std::string& s) {
    static const std::regex sound(R"([A-Z][A-Za-z0-9]*Music)");
    return std::regex_match(s, sound);
}
// Exactly one placeholder, %d or %u, with only letters around it. The ending need not be Music, so
// SelectFilter%u matches, and so does OpenUrl%d, which kNotNames takes out again.
bool isSoundPattern(const std::string& s) {
    static const std::regex sound(R"([A-Z][A-Za-z]*%[du][A-Za-z]*)");
    return std::regex_match(s, sound);
}

// Holds the two tables that names are looked up in besides the files: atlas frames count as
// pictures, and a sound name leads through the sound table to a file in Music/.
class CodeNames : public ::testing::Test {
protected:
    void SetUp() override {
        // The root and the search paths must be set before the plists are read, since those are
        // named without a folder.
        engine::FileUtils& files = engine::FileUtils::getInstance();
        files.setDefaultResourceRootPath(kResources);
        files.setSearchPaths(gameSearchPaths());
        // Frames of the atlases count as pictures: the game asks for them by name.
        for (const char* atlas : {"SparyWaterAnimation.plist"}) {
            const engine::ValueMap map = files.getValueMapFromFile(atlas);
            auto frames = map.find("frames");
            ASSERT_NE(frames, map.end()) << atlas;
            for (const auto& [name, frame] : frames->second.asValueMap()) {
                m_atlasFrames.insert(name);
            }
        }
        const engine::ValueMap config = files.getValueMapFromFile("DoreriVEDConfig.plist");
        auto info = config.find("SoundInfo");
        ASSERT_NE(info, config.end());
        for (const auto& [name, entry] : info->second.asValueMap()) {
            const engine::ValueMap& fields = entry.asValueMap();
            auto file = fields.find("FileName");
            // An entry without FileName is kept with an empty text, which soundExists later
            // reports as a sound without a file.
            m_soundFiles[name] = file != fields.end() ? file->second.asString() : "";
        }
    }

    // Resolved as the game resolves it; the failure that follows names a missing file.
    static bool fileExists(const std::string& name) {
        testsupport::ExpectedErrors quiet({"File not found"});
        return !engine::FileUtils::getInstance().fullPathForFilename(name).empty();
    }

    ::testing::AssertionResult pictureExists(const std::string& name) const {
        // A frame name needs no file of its own, so the set is asked first.
        if (m_atlasFrames.count(name) || fileExists(name)) {
            return ::testing::AssertionSuccess();
        }
        return ::testing::AssertionFailure() << "picture \"" << name << "\" is not in Resources/";
    }

    ::testing::AssertionResult soundExists(const std::string& name) const {
        auto entry = m_soundFiles.find(name);
        if (entry == m_soundFiles.end() || entry->second.empty()) {
            return ::testing::AssertionFailure() << "sound \"" << name << "\" has no file in the "
                                                 << "sound table";
        }
        // Looked for directly below Music/, without the search paths.
        if (!fs::is_regular_file(kResources + "/Music/" + entry->second)) {
            return ::testing::AssertionFailure()
                   << "sound \"" << name << "\" names Music/" << entry->second << ", not there";
        }
        return ::testing::AssertionSuccess();
    }

    std::set<std::string> m_atlasFrames;
    std::map<std::string, std::string> m_soundFiles;
};

// Works in two directions. First the literals and the numberedImageName calls are sorted by shape
// and checked, noting which table entries they use. Then every table entry must have been used and
// all its names must exist. The first half catches names the tables do not know, the second
// catches entries left behind.
TEST_F(CodeNames, EveryNameTheCodeSpellsOrFormsIsInResources) {
    const std::vector<Literal> literals = gameLiterals();
    ASSERT_GT(literals.size(), 100u) << "the scan found almost nothing in Classes/";
    std::set<std::string> patternsSeen;
    std::set<std::string> fragmentsSeen;
    std::set<std::string> prefixesSeen;
    int pictures = 0;
    int sounds = 0;
    for (const Literal& literal : literals) {
        const std::string& s = literal.text;
        SCOPED_TRACE(literal.place);
        if (kNotNames.count(s)) {
            continue;
        }
        // The order of the branches matters: isPictureName accepts patterns and tails too, so both
        // are taken out before the plain names. In the next branch s[0] exists because a match
        // holds at least the extension.
        if (s.find('%') != std::string::npos && (isPictureName(s) || isSoundPattern(s))) {
            auto known = patterns().find(s);
            if (known == patterns().end()) {
                ADD_FAILURE() << "the code forms names from \"" << s
                              << "\": add the names it forms to patterns()";
                continue;
            }
            patternsSeen.insert(s);
        } else if (isPictureName(s) && (s[0] == '_' || s[0] == '.')) {
            if (!fragments().count(s)) {
                ADD_FAILURE() << "the code joins \"" << s
                              << "\" to a name: add the names it forms to fragments()";
                continue;
            }
            fragmentsSeen.insert(s);
        } else if (isPictureName(s)) {
            EXPECT_TRUE(pictureExists(s));
            ++pictures;
        } else if (isSoundName(s)) {
            EXPECT_TRUE(soundExists(s));
            ++sounds;
        } else if (isDataFileName(s) && !kWrittenFiles.count(s)) {
            EXPECT_TRUE(fileExists(s)) << "file \"" << s << "\" is not in Resources/";
        }
    }
    // These count occurrences, not different names. The floors catch a scan or an expression that
    // stops matching, which would otherwise pass by checking nothing.
    EXPECT_GT(pictures, 30);
    EXPECT_GT(sounds, 20);

    // Calls that form a picture name from a prefix literal.
    const std::regex numberedCall(R"re(numberedImageName\(\s*"([^"]+)")re");
    // Such prefixes have no extension, so the literal scan cannot recognise them. The raw text is
    // searched for the call instead, comments included.
    for (const fs::path& source : gameSources()) {
        std::ifstream in(source);
        std::stringstream code;
        code << in.rdbuf();
        const std::string text = code.str();
        // The iterator refers to text and numberedCall without copying them, so both must be named
        // objects that outlive the loop.
        for (std::sregex_iterator it(text.begin(), text.end(), numberedCall), end; it != end;
             ++it) {
            const std::string prefix = (*it)[1];
            auto known = numberedPrefixes().find(prefix);
            if (known == numberedPrefixes().end()) {
                ADD_FAILURE() << source.filename() << " numbers pictures \"" << prefix
                              << "_0N.png\": add the prefix to numberedPrefixes()";
                continue;
            }
            prefixesSeen.insert(prefix);
        }
    }

    // Pictures and sounds share this table and the name's own shape decides which check applies:
    // tool1.png goes to pictureExists, SelectFilter1 to soundExists.
    for (const auto& [pattern, names] : patterns()) {
        SCOPED_TRACE(pattern);
        EXPECT_TRUE(patternsSeen.count(pattern)) << "no longer formed by the code: drop it";
        for (const std::string& name : names) {
            EXPECT_TRUE(isPictureName(name) ? pictureExists(name) : soundExists(name));
        }
    }
    for (const auto& [prefix, names] : numberedPrefixes()) {
        SCOPED_TRACE(prefix);
        EXPECT_TRUE(prefixesSeen.count(prefix)) << "no longer numbered by the code: drop it";
        for (const std::string& name : names) {
            EXPECT_TRUE(pictureExists(name));
        }
    }
    // The .jpg entry has no names, so for it only the use in the code is checked.
    for (const auto& [fragment, names] : fragments()) {
        SCOPED_TRACE(fragment);
        EXPECT_TRUE(fragmentsSeen.count(fragment)) << "no longer in the code: drop it";
        for (const std::string& name : names) {
            EXPECT_TRUE(pictureExists(name));
        }
    }
}

// The scanner itself: names in comments and raw strings are not names the code uses, escapes
// and character literals do not derail it.
TEST(CodeNamesScanner, SkipsCommentsAndRawStringsAndKeepsLines) {
    const fs::path file = fs::path(testsupport::scratchFolder("scan_probe")) / "probe.cpp";
    // The temporary stream closes at the end of this statement, so the file is complete before
    // literalsOf opens it.
    std::ofstream(file) << "// \"commented.png\"\n"
                           "const char* a = \"first.png\"; /* \"block.png\"\n"
                           "*/ char q = '\"'; const char* b = \"say \\\"hi\\\"\";\n"
                           "auto s = R\"glsl(\"raw.png\")glsl\"; const char* c = \"last.ogg\";\n";
    std::vector<std::string> texts;
    std::vector<std::string> places;
    for (const Literal& literal : literalsOf(file)) {
        texts.push_back(literal.text);
        // The place is file:line, so what follows the last colon is the line number.
        places.push_back(literal.place.substr(literal.place.rfind(':') + 1));
    }
    EXPECT_EQ(texts, (std::vector<std::string>{"first.png", "say \"hi\"", "last.ogg"}));
    EXPECT_EQ(places, (std::vector<std::string>{"2", "3", "4"}));
}

}  // namespace
