// Fonts without GL: layout, measuring and drawing into memory. The same tests run against the
// desktop's rasteriser and the browser's, so both must put the shipped faces at the same size.
#include "engine/render/Font.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/base/Log.h"
#include "engine/io/FileUtils.h"
#include "support/FailureListener.h"

namespace engine {
namespace {

class FontTest : public ::testing::Test {
protected:
    void SetUp() override {
        FileUtils::getInstance().setDefaultResourceRootPath(std::string(MOSSGROVE_SOURCE_DIR) +
                                                            "/Resources");
    }
};

struct Ink {
    int minX = 1 << 30, minY = 1 << 30, maxX = -1, maxY = -1;
    bool empty() const { return maxX < 0; }
};

Ink inkOf(const RenderedText& text) {
    Ink ink;
    for (int y = 0; y < text.height; ++y) {
        for (int x = 0; x < text.width; ++x) {
            if (text.rgba[(static_cast<size_t>(y) * text.width + x) * 4 + 3] > 128) {
                ink.minX = std::min(ink.minX, x);
                ink.minY = std::min(ink.minY, y);
                ink.maxX = std::max(ink.maxX, x);
                ink.maxY = std::max(ink.maxY, y);
            }
        }
    }
    return ink;
}

TEST_F(FontTest, ShippedFacesHaveTheirSizeInEitherRasteriser) {
    // Widths of "Mossgrove" and cap heights as FreeType hints them; an unhinted rasteriser
    // lands within a few pixels, a wrong scale (pixel height for the em, say) far off.
    struct Case {
        const char* font;
        int pixelSize;
        float width;
        int capHeight;
    };
    const Case cases[] = {
        {"Helvetica-Bold", 40, 209.0f, 29},
        {"Marker Felt", 40, 183.0f, 28},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.font);
        Font* font = Font::get(c.font, c.pixelSize);
        ASSERT_TRUE(font->hasFace());
        const Size size = font->measure("Mossgrove");
        EXPECT_NEAR(size.width, c.width, 6.0f);
        EXPECT_GE(font->getLineHeight(), font->getAscender());
        EXPECT_NEAR(font->getLineHeight(), c.pixelSize * 1.15f, c.pixelSize * 0.25f);

        const TextLayout layout = font->layout("H", 0.0f);
        const RenderedText text =
            font->render(layout, 100, 100, TextHAlignment::Left, TextVAlignment::Top);
        const Ink ink = inkOf(text);
        ASSERT_FALSE(ink.empty());
        EXPECT_NEAR(ink.maxY - ink.minY + 1, c.capHeight, 2);
        // The H stands on the baseline.
        EXPECT_NEAR(ink.maxY + 1, font->getAscender(), 2);
        // Coverage is premultiplied white.
        const size_t inside = (static_cast<size_t>(ink.minY + 2) * text.width + ink.minX + 1) * 4;
        EXPECT_EQ(text.rgba[inside], text.rgba[inside + 3]);
    }
}

TEST_F(FontTest, WrappedLinesStayInsideTheWidthAndKeepEveryWord) {
    Font* font = Font::get("Marker Felt", 24);
    const std::string text = "Groom the beard then dress him up for the show";
    for (float width : {80.0f, 150.0f}) {
        SCOPED_TRACE(width);
        const TextLayout layout = font->layout(text, width);
        ASSERT_GT(layout.lines.size(), 1u);
        size_t characters = 0;
        for (const TextLine& line : layout.lines) {
            EXPECT_LE(line.width, width);
            characters += line.text.size() + 1;
        }
        EXPECT_EQ(characters - 1, text.size());
    }
}

TEST_F(FontTest, AFileThatIsNoFontFallsBackToTheSansWithOneLine) {
    testsupport::ExpectedErrors expectedErrors({"Cannot read the font"});
    setStandardErrorLogging(false);
    ScopedLogCapture log;
    const std::string bad =
        std::string(MOSSGROVE_SOURCE_DIR) + "/tests/engine/media/fixtures/not_a_font.ttf";
    Font* font = Font::get(bad, 18);
    setStandardErrorLogging(true);
    ASSERT_TRUE(font->hasFace());
    EXPECT_NE(font->getPath().find("LiberationSans-Bold.ttf"), std::string::npos);
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_NE(log.lines()[0].message.find("not_a_font.ttf"), std::string::npos);
    EXPECT_GT(font->measure("x").width, 0.0f);
}

// Guards the quit question drawn without text and without a word: a font file cut short opened
// and drew its lost glyphs as nothing. Now it is named once, whatever the sizes asked for.
TEST_F(FontTest, AFontFileCutShortIsNamedOnceAndTheSansStandsIn) {
    setStandardErrorLogging(false);
    testsupport::ExpectedErrors expected({"cut short"});
    ScopedLogCapture log;
    const std::string cut =
        std::string(MOSSGROVE_SOURCE_DIR) + "/tests/engine/io/fixtures/sans-cut-72825.ttf";
    Font* small = Font::get(cut, 18);
    Font* large = Font::get(cut, 40);
    setStandardErrorLogging(true);
    for (Font* font : {small, large}) {
        EXPECT_NE(font->getPath().find("LiberationSans-Bold.ttf"), std::string::npos);
    }
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_NE(log.lines()[0].message.find(cut + ": cut short"), std::string::npos)
        << log.lines()[0].message;
}

}  // namespace
}  // namespace engine
