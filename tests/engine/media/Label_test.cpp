/*
 * Checks text from line breaking up to pixels on the screen. The first tests ask `Font` directly
 * to measure, lay out and render; the later ones put a `Label` in a scene, run frames on the
 * platform that `MediaTest` provides, and read back the frame, the texture or the render count. A
 * label's size must follow its text at once, while rendering waits for a drawn frame. The tests
 * therefore request a draw or turn on drawing every frame, and then step, before they look at
 * pixels or counts.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

#include "MediaTest.h"
#include "engine/base/Log.h"
#include "engine/render/Font.h"
#include "engine/render/FontTable.h"
#include "engine/scene/Label.h"
#include "support/FailureListener.h"

namespace engine {
namespace {

const char* const kLongText = "The quick brown fox jumps over the lazy dog and keeps on running";

std::string toUtf8(const std::u32string& text) {
    std::string out;
    for (char32_t c : text) {
        out.push_back(static_cast<char>(c));  // the tests use ASCII only
    }
    return out;
}

// The ink's bounding box of a rendered text, in image pixels (top-left origin).
struct Ink {
    // The minima start above and the maxima below any real pixel, so the first ink pixel sets all
    // four. A `maxX` still at -1 means that none was found.
    int minX = 1 << 30, minY = 1 << 30, maxX = -1, maxY = -1;
    bool empty() const { return maxX < 0; }
};

Ink inkOf(const RenderedText& image) {
    Ink ink;
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            // Reads the alpha byte, the fourth of each pixel: in an image 100 wide, pixel (3, 2)
            // has it at (2 * 100 + 3) * 4 + 3 = 815. Values up to 64 are taken for the faint edge
            // of smoothed glyphs and ignored, which keeps the box tight. The cast makes the
            // multiplication run in `size_t`.
            if (image.rgba[(static_cast<size_t>(y) * image.width + x) * 4 + 3] > 64) {
                ink.minX = std::min(ink.minX, x);
                ink.maxX = std::max(ink.maxX, x);
                ink.minY = std::min(ink.minY, y);
                ink.maxY = std::max(ink.maxY, y);
            }
        }
    }
    return ink;
}

// Adds nothing to `MediaTest`; it only gives these tests their own suite name.
class LabelTest : public MediaTest {};

TEST_F(LabelTest, WrapsAtSpacesWithinTheBoxWidthAndKeepsEveryWord) {
    Font* font = Font::get("Helvetica-Bold", 16);
    // Every width below comes from the font file, so the test ends here when none was loaded.
    ASSERT_TRUE(font->hasFace());
    const float unwrapped = font->measure(kLongText).width;
    for (float width : {60.0f, 120.0f, 200.0f}) {
        SCOPED_TRACE(testing::Message() << "box width " << width);
        const TextLayout layout = font->layout(kLongText, width);
        // A text 450 wide in a box of 120 needs at least ceil(3.75) = 4 lines. Fewer would mean
        // that a line runs past the box.
        EXPECT_GE(layout.lines.size(), static_cast<size_t>(std::ceil(unwrapped / width)));
        std::string joined;
        for (const TextLine& line : layout.lines) {
            EXPECT_LE(line.width, width);
            EXPECT_GT(line.width, 0.0f);
            // Puts back the one space lost at each break. The joined text then equals the original
            // only if no word was dropped, repeated or split.
            joined += (joined.empty() ? "" : " ") + toUtf8(line.text);
        }
        EXPECT_EQ(joined, kLongText);
        EXPECT_FLOAT_EQ(layout.size.height, font->getLineHeight() * layout.lines.size());
    }
}

TEST_F(LabelTest, AWordWiderThanTheBoxBreaksBetweenCharactersAndNewlinesBreakLines) {
    Font* font = Font::get("Helvetica-Bold", 16);
    const TextLayout word = font->layout("Supercalifragilistic", 40.0f);
    ASSERT_GT(word.lines.size(), 1u);
    std::string joined;
    for (const TextLine& line : word.lines) {
        EXPECT_LE(line.width, 40.0f);
        // Joined without a space, because a break inside a word neither removes nor adds a
        // character.
        joined += toUtf8(line.text);
    }
    EXPECT_EQ(joined, "Supercalifragilistic");

    // A width of 0 turns wrapping off, so only the newlines break. Two in a row leave an empty
    // line between them, which must be kept: four lines, the third one blank.
    const TextLayout lines = font->layout("one\ntwo\n\nfour", 0.0f);
    ASSERT_EQ(lines.lines.size(), 4u);
    EXPECT_EQ(toUtf8(lines.lines[1].text), "two");
    EXPECT_TRUE(lines.lines[2].text.empty());
}

TEST_F(LabelTest, ContentSizeIsTheBoxOrTheTextExtent) {
    Font* font = Font::get("Helvetica-Bold", 20);
    const Size extent = font->measure("Hello");
    ASSERT_GT(extent.width, 10.0f);
    ASSERT_FLOAT_EQ(extent.height, font->getLineHeight());
    // The height expected when only the width of the box is fixed.
    const float wrappedHeight = font->layout(kLongText, 100.0f).size.height;

    struct Case {
        const char* text;
        Size box;
        Size expected;
    };
    // A side given as 0 is taken from the text, and any other side is kept as it is. The box 100 x
    // 0 therefore keeps its width and grows to the wrapped height, and an empty text with no box
    // has no size at all.
    const Case cases[] = {
        {"Hello", Size::ZERO, extent},
        {"Hello", Size(300.5f, 80.0f), Size(300.5f, 80.0f)},
        {kLongText, Size(100.0f, 0.0f), Size(100.0f, wrappedHeight)},
        {"", Size::ZERO, Size::ZERO},
        {"", Size(50.0f, 30.0f), Size(50.0f, 30.0f)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "\"" << c.text << "\" in " << c.box.width << " x " << c.box.height);
        Label* label = Label::create(c.text, "Helvetica-Bold", 20.0f, c.box);
        EXPECT_EQ(label->getContentSize(), c.expected);
    }

    // The size follows a change at once, before the label is drawn again.
    Label* label = Label::create("Hi", "Helvetica-Bold", 20.0f);
    // No frame is stepped between the change and the check, so the size cannot depend on
    // rendering.
    label->setString("Hello");
    EXPECT_EQ(label->getContentSize(), extent);
    label->setString("");
    EXPECT_EQ(label->getContentSize(), Size::ZERO);
}

TEST_F(LabelTest, AlignmentMovesTheInkInsideTheBox) {
    Font* font = Font::get("Helvetica-Bold", 16);
    const TextLayout layout = font->layout("Hi", 0.0f);
    constexpr int W = 100;
    constexpr int H = 60;
    // Renders one and the same layout each time, so a difference between the results comes from
    // the alignment alone.
    auto inkFor = [&](TextHAlignment h, TextVAlignment v) {
        return inkOf(font->render(layout, W, H, h, v));
    };
    const Ink left = inkFor(TextHAlignment::Left, TextVAlignment::Top);
    const Ink centre = inkFor(TextHAlignment::Center, TextVAlignment::Center);
    const Ink right = inkFor(TextHAlignment::Right, TextVAlignment::Bottom);
    ASSERT_FALSE(left.empty());
    // The distance between the outermost ink columns, one less than their number. All three images
    // are measured in the same way, so the widths can be compared.
    const int inkWidth = left.maxX - left.minX;
    EXPECT_LE(left.minX, 2);
    // Ink 14 wide should start near (100 - 14) / 2 = 43. The margin of 3 allows for the blank
    // space a font leaves beside its glyphs.
    EXPECT_NEAR(centre.minX, (W - inkWidth) / 2, 3);
    EXPECT_GE(right.maxX, W - 3);
    // Same ink, moved: each alignment keeps the text whole.
    EXPECT_EQ(centre.maxX - centre.minX, inkWidth);
    EXPECT_EQ(right.maxX - right.minX, inkWidth);

    EXPECT_LT(left.minY, 8);
    // The margin is wider than the one across, because the text is placed by its line height and
    // the ink of "Hi" need not lie in the middle of that.
    EXPECT_NEAR((centre.minY + centre.maxY) / 2.0, H / 2.0, 4.0);
    EXPECT_GT(right.maxY, H - 8);
}

TEST_F(LabelTest, TextIsDrawnUprightInItsColour) {
    RefPtr<Scene> scene = Scene::create();
    start(scene.get());
    Label* label = Label::create("T", "Helvetica-Bold", 40.0f);
    label->setColor(Color3B{255, 0, 0});
    // Anchoring the label by its top left corner and placing it in the corner of the screen makes
    // label and frame start at the same pixel. The ink can then be compared with the content size
    // without an offset.
    label->setAnchorPoint(Vec2(0, 1));
    label->setPosition(0, kSize);  // top-left corner
    scene->addChild(label);
    platform->requestDraw();
    platform->step();

    int fullRed = 0;
    int widestRow = -1;
    int widestCount = 0;
    int firstInkRow = -1;
    int lastInkRow = -1;
    for (int y = 0; y < kSize; ++y) {
        int count = 0;
        for (int x = 0; x < kSize; ++x) {
            const Color4B c = pixel(x, y);
            // Tinted white text over black: only red, at any coverage.
            EXPECT_LE(c.g, 1) << x << "," << y;
            EXPECT_LE(c.b, 1) << x << "," << y;
            if (c.r > 128) {
                ++count;
                // Counts pixels that the glyph covers completely, with one step of rounding
                // allowed. A label drawn too faintly would pass the other colour checks but fail
                // on this count.
                fullRed += c.r >= 254 ? 1 : 0;
                EXPECT_LT(x, label->getContentSize().width + 1);
                EXPECT_LT(y, label->getContentSize().height + 1);
            }
        }
        if (count > 0) {
            // Set by the first row with ink and then left alone, while `lastInkRow` moves on with
            // each further one.
            firstInkRow = firstInkRow < 0 ? y : firstInkRow;
            lastInkRow = y;
        }
        // Only a strictly wider row replaces the record, so among equal rows the topmost is kept.
        // Text drawn upside down would have its bar, and with it `widestRow`, near the bottom.
        if (count > widestCount) {
            widestCount = count;
            widestRow = y;
        }
    }
    EXPECT_GT(fullRed, 20);
    ASSERT_GE(firstInkRow, 0);
    // The bar of the T is its widest row and lies at the top of the ink.
    EXPECT_LT(widestRow - firstInkRow, (lastInkRow - firstInkRow) / 3);
}

// On a screen that enlarges the design area the text is rasterised at the screen's scale
// (sharp), while its size in points stays what it is at one texel per point.
TEST_F(LabelTest, TextureFollowsTheScreenScaleAndTheSizeStaysInPoints) {
    testsupport::ExpectedErrors expectedErrors({"not found; using"});
    makePlatform(128, 128);
    // A design area of 64 x 64 on a frame of 128 x 128 gives a scale of 2, which is where the
    // factors of 2 below come from.
    Director::getInstance()->getOpenGLView()->setDesignResolutionSize(64, 64);
    RefPtr<Scene> scene = Scene::create();
    start(scene.get());
    Label* label = Label::create("Hi", "Helvetica-Bold", 20.0f);
    label->setAnchorPoint(Vec2(0, 0));
    scene->addChild(label);
    platform->requestDraw();
    platform->step();
    const Size points = Font::get("Helvetica-Bold", 20)->measure("Hi");
    EXPECT_EQ(label->getContentSize(), points);
    ASSERT_NE(label->getTexture(), nullptr);
    // A text 18 points wide should have a texture about 36 texels wide; the margins absorb
    // rounding to whole texels.
    EXPECT_NEAR(label->getTexture()->getPixelsWide(), 2 * points.width, 3);
    EXPECT_NEAR(label->getTexture()->getPixelsHigh(), 2 * points.height, 2);

    // The ink stays inside the label's box, which covers twice as many frame pixels.
    int inkRight = -1;
    // Starts one past the last row, so that any ink lowers it.
    int inkTop = 128;
    for (int y = 0; y < 128; ++y) {
        for (int x = 0; x < 128; ++x) {
            if (pixel(x, y).r > 128) {
                inkRight = std::max(inkRight, x);
                inkTop = std::min(inkTop, y);
            }
        }
    }
    EXPECT_LE(inkRight, 2 * points.width + 1);
    // Ink that ended near `points.width` would mean the text was drawn at half its proper size on
    // the screen.
    EXPECT_GT(inkRight, points.width * 1.5f);
    // Rows count from the top and the label stands on the bottom edge. With a height of 24 points
    // it covers the last 48 rows, so ink may begin at row 79 at the earliest, the spare row
    // included.
    EXPECT_GE(inkTop, 128 - 2 * points.height - 1);

    // A font that fell back is reported once, not again by the scaled rasterisation.
    setStandardErrorLogging(false);
    // Covers the creation of the label as well as its first frame, which rasterises at twice the
    // size and so needs the font a second time.
    ScopedLogCapture log;
    scene->addChild(Label::create("Hi", "fonts/NoSuchFont.ttf", 20.0f));
    platform->requestDraw();
    platform->step();
    setStandardErrorLogging(true);
    EXPECT_EQ(log.lines().size(), 1u);
}

TEST_F(LabelTest, RendersAgainOnlyWhenTheTextOrTheStyleChanges) {
    RefPtr<Scene> scene = Scene::create();
    start(scene.get());
    Label* label = Label::create("Hello", "Helvetica-Bold", 20.0f);
    scene->addChild(label);
    EXPECT_EQ(label->getRenderCount(), 0u);  // nothing drawn yet
    platform->setDrawEveryFrame(true);
    // Three frames are drawn, but only the first may render the text.
    platform->step(3);
    EXPECT_EQ(label->getRenderCount(), 1u);

    // The steps run in order on one label, and each starts from the state the last one left.
    // `rendersAfter` is therefore the running total, beginning with the one render above, and a
    // new step shifts the numbers of those after it.
    struct Step {
        const char* what;
        void (*apply)(Label*);
        unsigned int rendersAfter;
    };
    // Colour and position apply when the finished texture is drawn, so they cost no render.
    // Setting a value the label already has costs none either, and several changes before one
    // frame share a single render.
    const Step steps[] = {
        {"same text", [](Label* l) { l->setString("Hello"); }, 1},
        {"colour",
         [](Label* l) {
             l->setColor(Color3B{10, 20, 30});
         },
         1},
        {"position", [](Label* l) { l->setPosition(5, 5); }, 1},
        {"same size", [](Label* l) { l->setFontSize(20.0f); }, 1},
        {"new text", [](Label* l) { l->setString("World"); }, 2},
        {"font size", [](Label* l) { l->setFontSize(24.0f); }, 3},
        {"font", [](Label* l) { l->setFontName("Marker Felt"); }, 4},
        {"box", [](Label* l) { l->setDimensions(Size(60, 40)); }, 5},
        {"alignment", [](Label* l) { l->setHorizontalAlignment(TextHAlignment::Right); }, 6},
        {"two changes, one frame",
         [](Label* l) {
             l->setString("Again");
             l->setVerticalAlignment(TextVAlignment::Bottom);
         },
         7},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        s.apply(label);
        // The second frame catches a label that stays marked as changed and renders again each
        // time.
        platform->step(2);
        EXPECT_EQ(label->getRenderCount(), s.rendersAfter);
    }
}

// A label keeps no copy of its text's pixels (a dialog's text is a megabyte of them): after a
// lost context it renders the text again, once, and shows exactly what it showed before.
TEST_F(LabelTest, ALostContextRendersTheTextAgainAsItWas) {
    RefPtr<Scene> scene = Scene::create();
    start(scene.get());
    Label* label = Label::create("Hello there", "Helvetica-Bold", 20.0f);
    label->setPosition(60, 40);
    scene->addChild(label);
    platform->requestDraw();
    platform->step();
    RefPtr<Image> before(platform->readScreen());
    ASSERT_EQ(label->getRenderCount(), 1u);
    // `reload` has to fail here, for it could succeed only from pixels that were kept.
    EXPECT_FALSE(label->getTexture()->reload()) << "a copy of the pixels was kept";

    ASSERT_TRUE(platform->simulateContextLoss());
    platform->requestDraw();
    platform->step();
    RefPtr<Image> after(platform->readScreen());
    EXPECT_EQ(label->getRenderCount(), 2u);
    // Ends the test if the sizes differ, since the comparison below reads the same number of bytes
    // from both images.
    ASSERT_EQ(after->getDataLength(), before->getDataLength());
    EXPECT_EQ(std::memcmp(after->getData(), before->getData(), before->getDataLength()), 0);
    // Two more frames show that the recovery is over and the text is not rendered again.
    platform->step(2);
    EXPECT_EQ(label->getRenderCount(), 2u);
}

TEST_F(LabelTest, FontNamesMapToShippedFilesAndAMissingFontFallsBackWithOneLogLine) {
    testsupport::ExpectedErrors expectedErrors({"not found; using", "Cannot read the font"});
    const std::string sans =
        FileUtils::getInstance().fullPathForFilename(FontTable::DEFAULT_FONT_FILE);
    const std::string marker =
        FileUtils::getInstance().fullPathForFilename("fonts/Marker Felt.ttf");
    ASSERT_FALSE(sans.empty());
    ASSERT_FALSE(marker.empty());
    struct Case {
        const char* name;
        // Only refers to `sans` or `marker`, both of which outlive the table.
        const std::string& path;
    };
    const Case cases[] = {{"Helvetica-Bold", sans}, {"Helvetica", sans},
                          {"Arial", sans},          {"Arial-BoldMT", sans},
                          {"Marker Felt", marker},  {"fonts/Marker Felt.ttf", marker}};
    for (const Case& c : cases) {
        EXPECT_EQ(Font::get(c.name, 18)->getPath(), c.path) << c.name;
    }
    // The Marker Felt file is OpenType/CFF under a .ttf name; it must still draw.
    EXPECT_GT(Font::get("fonts/Marker Felt.ttf", 18)->measure("Hi").width, 5.0f);

    setStandardErrorLogging(false);
    // Each label has a different fault: a path with no file, a name that is not mapped, and a file
    // that is not a font. The capture takes in all three, so the counts below show one line for
    // each and none besides.
    ScopedLogCapture log;
    Label* label = Label::create("Hi", "fonts/NoSuchFont.ttf", 20.0f);
    Label* unknown = Label::create("Hi", "Comic Sans Ultra", 20.0f);
    Label* corrupt = Label::create("Hi", "not_a_font.ttf", 20.0f);
    setStandardErrorLogging(true);
    EXPECT_EQ(log.count("fonts/NoSuchFont.ttf"), 1);
    EXPECT_EQ(log.count("Comic Sans Ultra"), 1);
    EXPECT_EQ(log.count("not_a_font.ttf"), 1);
    EXPECT_EQ(log.lines().size(), 3u);
    // Whatever the fault, the label ends up with the default font and can still be measured and
    // drawn.
    for (Label* l : {label, unknown, corrupt}) {
        EXPECT_EQ(l->getFont()->getPath(), sans);
    }
    EXPECT_GT(label->getContentSize().width, 0.0f);
}

}  // namespace
}  // namespace engine
