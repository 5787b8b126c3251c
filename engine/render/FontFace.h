#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

// One face of a font file at one pixel size (the em square is that many pixels): what Font
// needs from a rasteriser. Two forms exist and the build picks one: FreeType on the desktop
// (FontFaceFreetype.cpp, hinted) and stb_truetype in the browser (web/FontFaceStb.cpp,
// unhinted, advances and kerning rounded to whole pixels as hinting does). Both read TrueType
// and OpenType/CFF outlines.
class FontFace {
public:
    struct Metrics {
        float ascender = 0.0f;   // pixels above the baseline
        float descender = 0.0f;  // below it, negative
        float height = 0.0f;     // baseline to baseline
    };
    struct Glyph {
        float advance = 0.0f;
        int left = 0;  // bitmap offset from the pen, x right
        int top = 0;   // bitmap top above the baseline, y up
        int width = 0;
        int height = 0;
        std::vector<uint8_t> coverage;  // width * height, top row first
    };

    // nullptr when the file cannot be read as a font; *error says why.
    static std::unique_ptr<FontFace> open(const std::string& fullPath, int pixelSize,
                                          std::string* error);
    virtual ~FontFace() = default;

    virtual Metrics metrics() const = 0;
    virtual bool hasKerning() const = 0;
    // 0 (the missing-glyph box) for a character the face lacks.
    virtual unsigned int glyphIndex(char32_t codepoint) const = 0;
    // False when the glyph cannot be drawn; `out` then stays as it was.
    virtual bool renderGlyph(unsigned int index, Glyph& out) const = 0;
    // The pen adjustment between two glyphs, in pixels.
    virtual float kerning(unsigned int left, unsigned int right) const = 0;
};

}  // namespace engine
