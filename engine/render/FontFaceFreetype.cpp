/*
 * Supplies Font with metrics, kerning and grey glyph bitmaps read through FreeType. FontFace::open
 * sets the pixel size before it hands the face to a FreetypeFace, which owns it and closes it.
 * FreeType's lengths here are in 1/64 pixel, hence the divisions by 64. Each glyph is rendered
 * into the face's one glyph slot, so its bitmap is copied out before the next is loaded.
 */
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/render/FontFace.h"

namespace engine {

namespace {

// One library for the process, never done: the font cache closes its faces at exit, after
// statics made later than it (this one) would have gone.
FT_Library library() {
    // The initialiser runs once, so a failure is logged once and kept as nullptr; each later
    // open() then reports it to its caller.
    static FT_Library instance = [] {
        FT_Library made = nullptr;
        if (FT_Init_FreeType(&made) != 0) {
            ENGINE_LOG_ERROR("Font", "FreeType cannot be initialised; text will not be drawn");
            return static_cast<FT_Library>(nullptr);
        }
        return made;
    }();
    return instance;
}

class FreetypeFace : public FontFace {
public:
    // Takes over the face, which must already have its size set, because metrics() reads it.
    explicit FreetypeFace(FT_Face face) : m_face(face) {}
    ~FreetypeFace() override { FT_Done_Face(m_face); }

    Metrics metrics() const override {
        const FT_Size_Metrics& m = m_face->size->metrics;
        return {static_cast<float>(m.ascender) / 64.0f, static_cast<float>(m.descender) / 64.0f,
                static_cast<float>(m.height) / 64.0f};
    }
    bool hasKerning() const override { return FT_HAS_KERNING(m_face); }
    unsigned int glyphIndex(char32_t codepoint) const override {
        return FT_Get_Char_Index(m_face, codepoint);
    }
    bool renderGlyph(unsigned int index, Glyph& g) const override {
        if (FT_Load_Glyph(m_face, index, FT_LOAD_RENDER) != 0) {
            return false;
        }
        const FT_GlyphSlot slot = m_face->glyph;
        g.advance = static_cast<float>(slot->advance.x) / 64.0f;
        g.left = slot->bitmap_left;
        g.top = slot->bitmap_top;
        const FT_Bitmap& bitmap = slot->bitmap;
        // A space has an advance but no bitmap. It counts as rendered, with width and height left
        // as they were.
        if (bitmap.pixel_mode != FT_PIXEL_MODE_GRAY || !bitmap.buffer) {
            return true;
        }
        g.width = static_cast<int>(bitmap.width);
        g.height = static_cast<int>(bitmap.rows);
        g.coverage.resize(static_cast<size_t>(g.width) * g.height);
        for (int row = 0; row < g.height; ++row) {
            // Rows are copied one by one because pitch, the distance between rows in bytes, can be
            // larger than the width.
            const unsigned char* src = bitmap.buffer + static_cast<ptrdiff_t>(row) * bitmap.pitch;
            std::copy(src, src + g.width,
                      g.coverage.begin() + static_cast<ptrdiff_t>(row) * g.width);
        }
        return true;
    }
    float kerning(unsigned int left, unsigned int right) const override {
        FT_Vector delta{};
        if (FT_Get_Kerning(m_face, left, right, FT_KERNING_DEFAULT, &delta) != 0) {
            return 0.0f;
        }
        // Negative values pull the pair together: -64 is one pixel closer.
        return static_cast<float>(delta.x) / 64.0f;
    }

private:
    FT_Face m_face;
};

}  // namespace

std::unique_ptr<FontFace> FontFace::open(const std::string& fullPath, int pixelSize,
                                         std::string* error) {
    FT_Library lib = library();
    if (!lib) {
        *error = "FreeType is not available";
        return nullptr;
    }
    FT_Face face = nullptr;
    if (FT_Error code = FT_New_Face(lib, fullPath.c_str(), 0, &face); code != 0) {
        *error = "FreeType error " + std::to_string(code);
        return nullptr;
    }
    // A width of 0 means the same as the height. On failure the face is closed here, as no
    // FreetypeFace owns it yet.
    if (FT_Error code = FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(pixelSize)); code != 0) {
        FT_Done_Face(face);
        *error =
            "no size " + std::to_string(pixelSize) + ", FreeType error " + std::to_string(code);
        return nullptr;
    }
    return std::make_unique<FreetypeFace>(face);
}

}  // namespace engine
