/*
 * Checks that whole fonts give an empty fault string and damaged ones a text saying what is wrong.
 * The shipped fonts are checked by path; the damaged data is made from a shipped font, read from a
 * fixture or spelled out as bytes. Each case looks for a part of the message, so the words around
 * that part may change.
 */
#include "engine/io/FontFileCheck.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace engine {
namespace {

using Bytes = std::vector<uint8_t>;
const std::string kFonts = MOSSGROVE_SOURCE_DIR "/Resources/fonts";

// Binary mode keeps the bytes untranslated. A file that cannot be opened gives an empty vector,
// not an error.
Bytes read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::string faultOf(const Bytes& data) {
    return fontDataFault(data.data(), data.size());
}

TEST(FontFileCheck, TheShippedFontsAreWhole) {
    for (const char* file : {"/LiberationSans-Bold.ttf", "/Marker Felt.ttf"}) {
        EXPECT_EQ(fontFileFault(kFonts + file), "") << file;
    }
}

// Guards the quit question drawn without text: a font cut short opens in the rasteriser and
// draws the glyphs it lost as nothing.
TEST(FontFileCheck, DamagedFontsAreRefusedSayingWhatIsWrong) {
    const Bytes sans = read(kFonts + "/LiberationSans-Bold.ttf");
    Bytes flipped = sans;
    // One bit changes while the size and the table directory stay as they were, so only a checksum
    // can reveal it.
    flipped[sans.size() / 2] ^= 0x01;
    Bytes noGlyphs = sans;
    // The 'glyf' record renamed: a TrueType face without its outlines.
    for (size_t record = 12; record + 16 <= 12 + 16 * size_t{sans[5]}; record += 16) {
        // The directory starts after a 12 byte header and has 16 bytes per table, beginning with a
        // four letter tag. sans[5] is the low byte of the table count, which suffices below 256
        // tables. With 10 tables the loop visits offsets 12, 28 and so on to 156.
        if (std::equal(sans.begin() + record, sans.begin() + record + 4, "glyf")) {
            noGlyphs[record] = 'x';
        }
    }
    // The 40 byte cut holds the header and one whole record, 28 bytes, and ends inside the second.
    // The collection claims two fonts but stops after 14 bytes, before its first four byte offset
    // is complete.
    const struct {
        const char* what;
        Bytes data;
        const char* fault;
    } cases[] = {
        {"the dialog's font cut after 72,825 bytes",
         read(MOSSGROVE_SOURCE_DIR "/tests/engine/io/fixtures/sans-cut-72825.ttf"),
         "cut short: its"},
        {"a flipped bit", flipped, "fails its checksum"},
        {"its outlines' table missing", noGlyphs, "without the tables every face needs"},
        {"cut inside the directory", Bytes(sans.begin(), sans.begin() + 40), "table directory"},
        {"a picture", Bytes{0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n', 0, 0, 0, 0, 0},
         "not a TrueType or OpenType font"},
        {"a collection cut short", Bytes{'t', 't', 'c', 'f', 0, 1, 0, 0, 0, 0, 0, 2, 0, 0},
         "collection header"},
        {"nothing", Bytes(), "an empty file"},
    };
    for (const auto& c : cases) {
        EXPECT_NE(faultOf(c.data).find(c.fault), std::string::npos)
            << c.what << ": \"" << faultOf(c.data) << "\"";
    }
}

}  // namespace
}  // namespace engine
