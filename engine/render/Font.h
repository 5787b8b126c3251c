#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "engine/base/RefPtr.h"
#include "engine/render/FontFace.h"

namespace engine {

enum class TextHAlignment { Left, Center, Right };
enum class TextVAlignment { Top, Center, Bottom };

// One laid-out line: its characters and its width in pixels (ink included).
struct TextLine {
    std::u32string text;
    float width = 0.0f;
};

// Lines of a text in reading order. `size` is the text's extent: the widest line by the number
// of lines times the line height; zero for an empty text.
struct TextLayout {
    std::vector<TextLine> lines;
    Size size;
};

// White text with coverage in alpha, premultiplied (r = g = b = a), top row first.
struct RenderedText {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;
};

// A font face at one pixel size (TrueType or OpenType/CFF, whatever the file's extension says),
// rasterised by the build's FontFace.
//
// Faces are cached per (file, pixel size) for the life of the process (purgeCache() drops the
// ones nobody holds). get() never fails: a font that cannot be found or read (a damaged file
// included, see FontFileCheck) is logged once, naming its file, and the bundled sans stands
// in; if even that is missing or damaged the font has no face and measures and draws nothing.
class Font : public Ref {
public:
    // `nameOrFile`: a system font name from FontTable, or a font file found through FileUtils
    // (e.g. "fonts/Marker Felt.ttf"). The returned font is owned by the cache.
    static Font* get(const std::string& nameOrFile, int pixelSize);
    static void purgeCache();

    ~Font() override;

    bool hasFace() const { return m_face != nullptr; }
    // Full path of the face's file ("" without a face).
    const std::string& getPath() const { return m_path; }
    int getPixelSize() const { return m_pixelSize; }
    float getLineHeight() const { return m_lineHeight; }
    // Distance from the top of a line to its baseline.
    float getAscender() const { return m_ascender; }

    // Breaks the UTF-8 text at '\n' and, when maxWidth > 0, wraps it at spaces so that no line
    // is wider than maxWidth (a word wider than that is broken between characters).
    TextLayout layout(const std::string& utf8, float maxWidth) const;
    // The text's extent unwrapped.
    Size measure(const std::string& utf8) const { return layout(utf8, 0.0f).size; }
    // The width of one line, ink included.
    float measureLine(const std::u32string& text) const { return lineWidth(text, 0, text.size()); }

    // Draws a layout into an image of width × height pixels (each at most 4096), placing the
    // block of lines vertically and each line horizontally as asked; what falls outside is cut.
    RenderedText render(const TextLayout& layout, int width, int height, TextHAlignment hAlign,
                        TextVAlignment vAlign) const;

private:
    struct Glyph : FontFace::Glyph {
        unsigned int index = 0;  // in the face, for kerning
    };

    Font();
    // "" on success, else what went wrong.
    std::string load(const std::string& fullPath, int pixelSize);
    const Glyph& glyph(char32_t codepoint) const;
    float kerning(char32_t left, char32_t right) const;
    float lineWidth(const std::u32string& text, size_t begin, size_t end) const;
    void wrapParagraph(const std::u32string& paragraph, float maxWidth,
                       std::vector<TextLine>& out) const;

    std::unique_ptr<FontFace> m_face;
    bool m_hasKerning = false;
    std::string m_path;
    int m_pixelSize = 0;
    float m_lineHeight = 0.0f;
    float m_ascender = 0.0f;
    mutable std::unordered_map<char32_t, Glyph> m_glyphs;
};

}  // namespace engine
