// stb_truetype, which compiles to WebAssembly. It does not hint, so advances and kerning are
// rounded to whole pixels here, as hinting does on the desktop, to keep text of the same width
// within a pixel or so per character.
#define STB_TRUETYPE_IMPLEMENTATION
#include <stb_truetype.h>

#include <cmath>
#include <cstdio>

#include "engine/render/FontFace.h"

namespace engine {

namespace {

// Reads the whole file in chunks of up to 64 KiB. A file that cannot be opened and one with no
// content both give an empty vector.
std::vector<unsigned char> readFile(const std::string& path) {
    std::vector<unsigned char> bytes;
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) {
        return bytes;
    }
    unsigned char buffer[65536];
    size_t got = 0;
    while ((got = std::fread(buffer, 1, sizeof(buffer), file)) > 0) {
        bytes.insert(bytes.end(), buffer, buffer + got);
    }
    std::fclose(file);
    return bytes;
}

// A face for one font file at one pixel size. init() must succeed before any other method is used,
// since it fills the font info and the scale they read.
class StbFace : public FontFace {
public:
    // The info points into the file's bytes, which live as long as the face.
    StbFace(std::vector<unsigned char> bytes, int pixelSize) : m_bytes(std::move(bytes)) {
        m_pixelSize = pixelSize;
    }

    bool init(std::string* error) {
        // Index 0 picks the first font of a collection, or the only one in a plain font file. A
        // negative offset means the data is not a recognised font.
        const int offset = stbtt_GetFontOffsetForIndex(m_bytes.data(), 0);
        if (offset < 0 || !stbtt_InitFont(&m_info, m_bytes.data(), offset)) {
            *error = "not a TrueType or OpenType font";
            return false;
        }
        // Maps the em square, not ascent to descent, to the pixel size: with 2048 units per em at
        // 16 pixels the scale is 1/128.
        m_scale = stbtt_ScaleForMappingEmToPixels(&m_info, static_cast<float>(m_pixelSize));
        // Pairs may come from the kern table or from GPOS, whose offset is zero when the font has
        // none.
        m_kerning = stbtt_GetKerningTableLength(&m_info) > 0 || m_info.gpos != 0;
        return true;
    }

    Metrics metrics() const override {
        int ascent = 0, descent = 0, lineGap = 0;
        stbtt_GetFontVMetrics(&m_info, &ascent, &descent, &lineGap);
        // Descent is negative below the baseline, so subtracting it adds to the line height. At a
        // scale of 1/128, ascent 1900, descent -500 and no gap give 18.75, rounded to 19. Ascent
        // and descent themselves stay fractional.
        return {static_cast<float>(ascent) * m_scale, static_cast<float>(descent) * m_scale,
                std::round(static_cast<float>(ascent - descent + lineGap) * m_scale)};
    }
    bool hasKerning() const override { return m_kerning; }
    // Gives 0, the font's missing-glyph index, for a code point the font does not map.
    unsigned int glyphIndex(char32_t codepoint) const override {
        return static_cast<unsigned int>(
            stbtt_FindGlyphIndex(&m_info, static_cast<int>(codepoint)));
    }
    bool renderGlyph(unsigned int index, Glyph& g) const override {
        const int glyph = static_cast<int>(index);
        int advance = 0, bearing = 0;
        stbtt_GetGlyphHMetrics(&m_info, glyph, &advance, &bearing);
        g.advance = std::round(static_cast<float>(advance) * m_scale);
        int width = 0, height = 0, xoff = 0, yoff = 0;
        unsigned char* bitmap =
            stbtt_GetGlyphBitmap(&m_info, m_scale, m_scale, glyph, &width, &height, &xoff, &yoff);
        // A glyph without an outline, such as a space, has no bitmap: it still gets its advance
        // and counts as success, while the other fields keep what the caller passed in.
        if (bitmap) {
            g.left = xoff;
            // The library measures down from the baseline and Glyph measures up, so an offset of
            // -12 becomes a top of 12.
            g.top = -yoff;
            g.width = width;
            g.height = height;
            // One coverage byte per pixel, rows packed without padding. The copy is made before
            // the library's buffer is freed.
            g.coverage.assign(bitmap, bitmap + static_cast<size_t>(width) * height);
            stbtt_FreeBitmap(bitmap, nullptr);
        }
        return true;
    }
    float kerning(unsigned int left, unsigned int right) const override {
        // Small adjustments vanish in the rounding: at a scale of 1/128, -50 units is -0.39 and
        // gives 0, while -100 is -0.78 and gives -1.
        return std::round(static_cast<float>(stbtt_GetGlyphKernAdvance(
                              &m_info, static_cast<int>(left), static_cast<int>(right))) *
                          m_scale);
    }

private:
    // Must not be resized or replaced after init(), because m_info keeps a raw pointer to this
    // storage.
    std::vector<unsigned char> m_bytes;
    stbtt_fontinfo m_info{};
    int m_pixelSize = 0;
    float m_scale = 0.0f;
    bool m_kerning = false;
};

}  // namespace

std::unique_ptr<FontFace> FontFace::open(const std::string& fullPath, int pixelSize,
                                         std::string* error) {
    std::vector<unsigned char> bytes = readFile(fullPath);
    // The library takes a bare pointer with no length, so data too short to hold a font header is
    // turned away before init() parses it.
    if (bytes.size() < 12) {
        *error = bytes.empty() ? "cannot read the file" : "not a TrueType or OpenType font";
        return nullptr;
    }
    auto face = std::make_unique<StbFace>(std::move(bytes), pixelSize);
    if (!face->init(error)) {
        return nullptr;
    }
    return face;
}

}  // namespace engine
