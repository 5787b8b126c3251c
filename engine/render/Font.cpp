/*
 * Turns UTF-8 text into lines of characters and then into a white premultiplied image, using one
 * shared font per file path and pixel size. Font::get resolves a name to a path and loads or finds
 * the font; layout decodes the text, splits it at newlines and wraps each paragraph; render places
 * those lines and merges their glyphs. Measuring, wrapping and drawing all take advances and
 * kerning from the same glyph cache, so a measured width matches what is drawn. That cache fills
 * on first use, inside const methods and without a lock.
 */
#include "engine/render/Font.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <string>
#include <utility>

#include "engine/base/Log.h"
#include "engine/io/FileUtils.h"
#include "engine/io/FontFileCheck.h"
#include "engine/render/FontFace.h"
#include "engine/render/FontTable.h"

namespace engine {

namespace {

constexpr const char* kTag = "Font";
// At this limit the RGBA image takes 64 MiB, plus 16 MiB of coverage while it is drawn.
constexpr int kMaxImageSide = 4096;
// Applied before the cache lookup, so requests for 1024 and 2000 pixels share one font.
constexpr int kMaxPixelSize = 1024;

struct FontState {
    // The cache holds one reference to each font; purgeCache relies on that to tell which fonts
    // nobody else holds.
    std::map<std::pair<std::string, int>, RefPtr<Font>> cache;
    std::set<std::string> reported;  // files that could not be read, already logged
};

// Built on the first call, so it can be used from other static initialisers.
FontState& state() {
    static FontState s;
    return s;
}

// A malformed sequence costs one byte and gives one U+FFFD, and decoding resumes at the next byte.
// For E2 82 41 the third byte is no continuation, so E2 and then 82 each become U+FFFD, and 41 is
// still read as "A".
std::u32string decodeUtf8(const std::string& text) {
    std::u32string out;
    out.reserve(text.size());
    size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        int extra = 0;
        char32_t cp = 0;
        if (lead < 0x80) {
            cp = lead;
        } else if ((lead & 0xE0) == 0xC0) {
            cp = lead & 0x1F;
            extra = 1;
        } else if ((lead & 0xF0) == 0xE0) {
            cp = lead & 0x0F;
            extra = 2;
        } else if ((lead & 0xF8) == 0xF0) {
            cp = lead & 0x07;
            extra = 3;
        } else {
            // A stray continuation byte or an invalid lead: shown as the replacement character.
            out.push_back(U'\uFFFD');
            ++i;
            continue;
        }
        bool valid = true;
        for (int k = 1; valid && k <= extra; ++k) {
            // The text ends inside a sequence; the bytes left are then taken one at a time.
            if (i + k >= text.size()) {
                valid = false;
                break;
            }
            const auto next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xC0) != 0x80) {
                valid = false;
                break;
            }
            // Each continuation byte adds six bits: C3 A9 starts as 3 and becomes (3 << 6) | 0x29
            // = 0xE9.
            cp = (cp << 6) | (next & 0x3F);
        }
        if (!valid) {
            out.push_back(U'\uFFFD');
            ++i;
            continue;
        }
        out.push_back(cp);
        i += static_cast<size_t>(extra) + 1;
    }
    return out;
}

// The full path of a font given by system name or file, or "" when it cannot be found.
std::string resolveFontPath(const std::string& nameOrFile) {
    // The table comes first, so a name it knows wins over a file with the same name; any other
    // name is tried as a file.
    std::string file = FontTable::fileForFontName(nameOrFile);
    if (file.empty()) {
        file = nameOrFile;
    }
    FileUtils& files = FileUtils::getInstance();
    if (file.empty() || !files.isFileExist(file)) {
        return {};
    }
    return files.fullPathForFilename(file);
}

}  // namespace

Font* Font::get(const std::string& nameOrFile, int pixelSize) {
    pixelSize = std::clamp(pixelSize, 1, kMaxPixelSize);
    // Needed even when the requested font loads from elsewhere: comparing with this path below
    // tells whether there is still something to fall back to.
    const std::string fallback = resolveFontPath(FontTable::DEFAULT_FONT_FILE);
    std::string path = resolveFontPath(nameOrFile);
    if (path.empty()) {
        ENGINE_LOG_ERROR(kTag, "Font \"%s\" not found; using \"%s\"", nameOrFile.c_str(),
                         FontTable::DEFAULT_FONT_FILE);
        // May still be empty; the font without a face is then cached under the empty path, one per
        // size.
        path = fallback;
    }

    FontState& s = state();
    const auto key = std::make_pair(path, pixelSize);
    if (auto it = s.cache.find(key); it != s.cache.end()) {
        return it->second.get();
    }

    RefPtr<Font> font = adoptRef(new Font());  // the constructor is private
    if (path.empty()) {
        ENGINE_LOG_ERROR(kTag, "The bundled font \"%s\" is missing too; text will not be drawn",
                         FontTable::DEFAULT_FONT_FILE);
    } else if (std::string error = font->load(path, pixelSize); !error.empty()) {
        // Named once per file, whatever the sizes asked for.
        const bool named = !s.reported.insert(path).second;
        // The nested call resolves to the fallback path itself, so this branch is not taken there
        // and the recursion stops after one level. Nothing is stored under the unreadable path, so
        // a later request for it tries the file again.
        if (path != fallback && !fallback.empty()) {
            if (!named) {
                ENGINE_LOG_ERROR(kTag, "Cannot read the font \"%s\" (%s: %s); using \"%s\"",
                                 nameOrFile.c_str(), path.c_str(), error.c_str(),
                                 FontTable::DEFAULT_FONT_FILE);
            }
            return get(FontTable::DEFAULT_FONT_FILE, pixelSize);
        }
        if (!named) {
            ENGINE_LOG_ERROR(kTag, "Cannot read the font \"%s\" (%s: %s); text will not be drawn",
                             nameOrFile.c_str(), path.c_str(), error.c_str());
        }
    }
    // A font whose load failed with no fallback left is stored too, so callers get an object that
    // measures and draws nothing rather than null.
    s.cache[key] = font;
    return font.get();
}

// A count of 1 is the cache's own reference. A pointer from get() that the caller did not retain
// is not counted, and it dangles once its font is erased here.
void Font::purgeCache() {
    auto& cache = state().cache;
    for (auto it = cache.begin(); it != cache.end();) {
        if (it->second->getReferenceCount() == 1) {
            it = cache.erase(it);
        } else {
            ++it;
        }
    }
}

Font::Font() = default;
Font::~Font() = default;

// The members are set only after the face has opened, so a failed load leaves the font as
// constructed: no face and zero metrics.
std::string Font::load(const std::string& fullPath, int pixelSize) {
    // A file cut short opens, and then draws its lost glyphs as nothing.
    if (std::string fault = fontFileFault(fullPath); !fault.empty()) {
        return fault;
    }
    std::string error;
    m_face = FontFace::open(fullPath, pixelSize, &error);
    if (!m_face) {
        return error;
    }
    m_hasKerning = m_face->hasKerning();
    m_path = fullPath;
    m_pixelSize = pixelSize;
    const FontFace::Metrics metrics = m_face->metrics();
    // Both extents are rounded outwards to whole pixels. With ascender 14.2, descender -3.6 and
    // height 17.5 they become 15 and -4, and the line height is max(18, 19) = 19.
    m_ascender = std::ceil(metrics.ascender);
    const float descender = std::floor(metrics.descender);
    // Some faces give a line height smaller than their ascender and descender span; lines
    // would then overlap.
    m_lineHeight = std::max(std::ceil(metrics.height), m_ascender - descender);
    return {};
}

// The reference stays valid while other glyphs are added, since an unordered_map does not move its
// elements when it grows.
const Font::Glyph& Font::glyph(char32_t codepoint) const {
    if (auto it = m_glyphs.find(codepoint); it != m_glyphs.end()) {
        return it->second;
    }
    // The entry is made before anything is drawn, so a newline, a font without a face or a glyph
    // that fails to render is remembered as blank and not tried again.
    Glyph& g = m_glyphs[codepoint];
    if (!m_face || codepoint == U'\n') {
        return g;
    }
    g.index = m_face->glyphIndex(codepoint);
    // A character the face lacks is drawn as its missing-glyph box (index 0).
    m_face->renderGlyph(g.index, g);
    return g;
}

// m_hasKerning becomes true only after a face has loaded, so m_face needs no check past the first
// test. Looking up the indices also rasterises both glyphs if they are new.
float Font::kerning(char32_t left, char32_t right) const {
    if (!m_hasKerning) {
        return 0.0f;
    }
    return m_face->kerning(glyph(left).index, glyph(right).index);
}

// Measures the half-open range [begin, end). The first character gets no kerning against the one
// before it, because render starts each line afresh. A lone glyph with advance 10, left 1 and
// width 11 measures 12.
float Font::lineWidth(const std::u32string& text, size_t begin, size_t end) const {
    float pen = 0.0f;
    float right = 0.0f;
    for (size_t i = begin; i < end; ++i) {
        if (i > begin) {
            pen += kerning(text[i - 1], text[i]);
        }
        const Glyph& g = glyph(text[i]);
        // Ink may reach past the advance (slanted or hand-drawn faces); the line is as wide
        // as whichever is further right.
        right = std::max({right, pen + g.advance, pen + static_cast<float>(g.left + g.width)});
        pen += g.advance;
    }
    return right;
}

// Fills each line greedily, then goes back to its last space. With every character 10 wide and
// maxWidth 50, "abc defg" overflows at "e" (60), so "abc" is emitted and the next line starts at
// "d".
void Font::wrapParagraph(const std::u32string& text, float maxWidth,
                         std::vector<TextLine>& out) const {
    const size_t n = text.size();
    // Trailing spaces are cut before measuring, or they would shift centred and right-aligned
    // lines.
    auto emit = [&](size_t begin, size_t end) {
        while (end > begin && text[end - 1] == U' ') {
            --end;
        }
        out.push_back({text.substr(begin, end - begin), lineWidth(text, begin, end)});
    };
    // An empty paragraph still gives one line, which keeps blank lines their height. Without a
    // width limit, trailing spaces stay and count.
    if (maxWidth <= 0.0f || n == 0) {
        out.push_back({text, lineWidth(text, 0, n)});
        return;
    }
    size_t start = 0;
    while (start < n) {
        size_t i = start;
        size_t lastSpace = std::u32string::npos;
        float pen = 0.0f;
        for (; i < n; ++i) {
            const float kern = i > start ? kerning(text[i - 1], text[i]) : 0.0f;
            const Glyph& g = glyph(text[i]);
            if (text[i] == U' ') {
                // Spaces never force a break; they are where breaks go.
                lastSpace = i;
                pen += kern + g.advance;
                continue;
            }
            const float right =
                pen + kern + std::max(g.advance, static_cast<float>(g.left + g.width));
            // The first character of a line is accepted even when it alone is too wide; otherwise
            // the line would be empty and the loop would never advance.
            if (right > maxWidth && i > start) {
                break;
            }
            pen += kern + g.advance;
        }
        if (i == n) {
            emit(start, n);
            break;
        }
        size_t next = i;
        if (lastSpace != std::u32string::npos) {
            emit(start, lastSpace);
            // The space at the break belongs to neither line. It lies at or after start, so the
            // next line begins further on.
            next = lastSpace + 1;
        } else {
            emit(start, i);
        }
        start = next;
        // Drops the rest of a run of spaces at a break, so that the next line is not indented;
        // spaces opening the paragraph are kept.
        while (start < n && text[start] == U' ') {
            ++start;
        }
    }
}

TextLayout Font::layout(const std::string& utf8, float maxWidth) const {
    TextLayout result;
    if (utf8.empty()) {
        return result;
    }
    const std::u32string text = decodeUtf8(utf8);
    size_t begin = 0;
    while (true) {
        const size_t end = text.find(U'\n', begin);
        const std::u32string paragraph =
            text.substr(begin, end == std::u32string::npos ? std::u32string::npos : end - begin);
        wrapParagraph(paragraph, maxWidth, result.lines);
        if (end == std::u32string::npos) {
            break;
        }
        // After a final newline begin equals the text's length, where substr gives an empty
        // paragraph: "a\n" has two lines.
        begin = end + 1;
    }
    float width = 0.0f;
    for (const TextLine& line : result.lines) {
        width = std::max(width, line.width);
    }
    result.size = Size(width, m_lineHeight * static_cast<float>(result.lines.size()));
    return result;
}

// The layout should come from this same font, since its line widths are combined with this font's
// metrics. Negative sizes count as zero, and a zero side gives an image without pixels.
RenderedText Font::render(const TextLayout& layout, int width, int height, TextHAlignment hAlign,
                          TextVAlignment vAlign) const {
    RenderedText out;
    out.width = std::clamp(width, 0, kMaxImageSide);
    out.height = std::clamp(height, 0, kMaxImageSide);
    if (width > kMaxImageSide || height > kMaxImageSide) {
        ENGINE_LOG_ERROR(kTag, "Text image of %d x %d cut to at most %d pixels a side", width,
                         height, kMaxImageSide);
    }
    if (out.width == 0 || out.height == 0) {
        return out;
    }
    std::vector<uint8_t> alpha(static_cast<size_t>(out.width) * out.height, 0);

    const float blockHeight = m_lineHeight * static_cast<float>(layout.lines.size());
    float top = 0.0f;
    if (vAlign == TextVAlignment::Center) {
        // Negative when the block is taller than the image: 40 in 30 gives -5, cutting 5 pixels
        // from both top and bottom.
        top = (static_cast<float>(out.height) - blockHeight) * 0.5f;
    } else if (vAlign == TextVAlignment::Bottom) {
        top = static_cast<float>(out.height) - blockHeight;
    }
    // Whole pixels keep the glyphs' hinted edges sharp.
    top = std::round(top);

    for (size_t k = 0; k < layout.lines.size(); ++k) {
        const TextLine& line = layout.lines[k];
        const int baseline = static_cast<int>(top + m_ascender + m_lineHeight * k);
        float pen = 0.0f;
        if (hAlign == TextHAlignment::Center) {
            pen = std::round((static_cast<float>(out.width) - line.width) * 0.5f);
        } else if (hAlign == TextHAlignment::Right) {
            pen = std::round(static_cast<float>(out.width) - line.width);
        }
        for (size_t i = 0; i < line.text.size(); ++i) {
            if (i > 0) {
                pen += kerning(line.text[i - 1], line.text[i]);
            }
            const Glyph& g = glyph(line.text[i]);
            // Only the drawing position is rounded; the pen keeps its fraction, so rounding errors
            // do not add up along the line.
            const int x0 = static_cast<int>(std::round(pen)) + g.left;
            const int y0 = baseline - g.top;
            for (int row = 0; row < g.height; ++row) {
                const int y = y0 + row;
                if (y < 0 || y >= out.height) {
                    continue;
                }
                for (int col = 0; col < g.width; ++col) {
                    const int x = x0 + col;
                    if (x < 0 || x >= out.width) {
                        continue;
                    }
                    uint8_t& dst = alpha[static_cast<size_t>(y) * out.width + x];
                    // Neighbouring glyphs may overlap by a pixel; the stronger coverage wins
                    // rather than summing into a dark seam.
                    dst = std::max(dst, g.coverage[static_cast<size_t>(row) * g.width + col]);
                }
            }
            pen += g.advance;
        }
    }

    out.rgba.resize(alpha.size() * 4);
    for (size_t i = 0; i < alpha.size(); ++i) {
        const uint8_t a = alpha[i];
        // Premultiplied white repeats the coverage in every channel: half coverage is 128, 128,
        // 128, 128.
        out.rgba[i * 4 + 0] = a;
        out.rgba[i * 4 + 1] = a;
        out.rgba[i * 4 + 2] = a;
        out.rgba[i * 4 + 3] = a;
    }
    return out;
}

}  // namespace engine
