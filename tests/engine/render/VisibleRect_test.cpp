/*
 * Checks the box that encloses a picture's visible texels, with its one-texel margin. A table of
 * small pictures is painted into a byte buffer and run through visibleRectOf in one go, then
 * through VisibleRectFinder in bands of one to three rows, and both must give the same box. The
 * last test asks textures for that box after an upload from memory, from a file and after a
 * reload.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "RenderFixture.h"
#include "engine/io/Image.h"
#include "engine/render/Texture2D.h"
#include "engine/render/VisibleRect.h"

using namespace engine;
using namespace render_test;

namespace {

struct Texel {
    int x, y;
    Color4B value;
};

struct VisibleCase {
    const char* name;
    int width, height;
    std::vector<Texel> texels;  // on transparent black; an empty picture when width is 0
    bool opaque;                // every texel opaque white instead
    Rect expected;
};

TEST(VisibleRect, IsTheBoxOfTheTexelsThatShowGrownByOneAndClipped) {
    const Color4B glow{40, 10, 0, 0};  // premultiplied, zero alpha: still adds colour
    // Texels at (2, 5) and (6, 1) span columns 2 to 6 and rows 1 to 5; grown, that is 1 to 7 and 0
    // to 6, hence Rect(1, 0, 7, 7). For (8, 6) in a 9 by 7 picture, column 9 and row 7 are cut
    // off, which leaves 2 by 2.
    const VisibleCase cases[] = {
        {"all transparent", 6, 5, {}, false, Rect::ZERO},
        {"no pixels", 0, 0, {}, false, Rect::ZERO},
        {"no transparent border", 6, 5, {}, true, Rect(0, 0, 6, 5)},
        {"one texel inside", 9, 7, {{4, 2, Color4B::WHITE}}, false, Rect(3, 1, 3, 3)},
        {"two texels far apart",
         9,
         7,
         {{2, 5, Color4B::WHITE}, {6, 1, Color4B::WHITE}},
         false,
         Rect(1, 0, 7, 7)},
        {"at the top-left corner", 9, 7, {{0, 0, Color4B::WHITE}}, false, Rect(0, 0, 2, 2)},
        {"at the bottom-right corner", 9, 7, {{8, 6, Color4B::WHITE}}, false, Rect(7, 5, 2, 2)},
        {"a glow with zero alpha", 9, 7, {{5, 3, glow}}, false, Rect(4, 2, 3, 3)},
        {"one texel wide", 1, 8, {{0, 4, Color4B::WHITE}}, false, Rect(0, 3, 1, 3)},
    };
    for (const VisibleCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<uint8_t> rgba(static_cast<size_t>(c.width) * c.height * 4, c.opaque ? 255 : 0);
        for (const Texel& t : c.texels) {
            const size_t at = (static_cast<size_t>(t.y) * c.width + t.x) * 4;
            rgba[at] = t.value.r;
            rgba[at + 1] = t.value.g;
            rgba[at + 2] = t.value.b;
            rgba[at + 3] = t.value.a;
        }
        // The picture without pixels passes a null pointer outright, as data() of an empty vector
        // may or may not be null.
        EXPECT_EQ(visibleRectOf(c.width ? rgba.data() : nullptr, c.width, c.height), c.expected);
        // The same when the rows come in bands, each band's box grown across its edges.
        for (const int bandRows : {1, 2, 3}) {
            SCOPED_TRACE(bandRows);
            VisibleRectFinder finder(c.width, c.height);
            // The last band may be short: 7 rows in bands of 3 start at 0, 3 and 6, and the last
            // holds one row. With no rows the loop does not run and the finder must still answer
            // Rect::ZERO.
            for (int row = 0; row < c.height; row += bandRows) {
                finder.addRows(rgba.data() + static_cast<size_t>(row) * c.width * 4, row,
                               std::min(bandRows, c.height - row));
            }
            EXPECT_EQ(finder.rect(), c.expected);
        }
    }
}

// Straight alpha: a texel with colour but no alpha is transparent once premultiplied, so it does
// not widen the box; a file texture finds its box when decoded and again after a reload.
TEST(VisibleRect, TexturesFindTheirsWhenUploadedFromDataOrFile) {
    REQUIRE_GL();
    std::vector<uint8_t> rgba(8 * 6 * 4, 0);
    auto set = [&](int x, int y, Color4B c) {
        const size_t at = (static_cast<size_t>(y) * 8 + x) * 4;
        rgba[at] = c.r;
        rgba[at + 1] = c.g;
        rgba[at + 2] = c.b;
        rgba[at + 3] = c.a;
    };
    set(5, 4, Color4B{0, 200, 0, 128});
    set(0, 0, Color4B{255, 255, 255, 0});  // colour under zero alpha
    // The box of texel (5, 4) alone. Had the colour at (0, 0) counted, it would be Rect(0, 0, 7,
    // 6).
    const Rect expected(4, 3, 3, 3);

    RefPtr<Texture2D> fromData = makeRef<Texture2D>();
    ASSERT_TRUE(fromData->initWithData(rgba.data(), 8, 6, false));
    EXPECT_EQ(fromData->getVisibleRect(), expected);
    EXPECT_EQ(fromData->getContentSize(), Size(8, 6));

    TempFolder folder;
    Image image;
    ASSERT_TRUE(image.initWithRawData(rgba.data(), 8, 6, false));
    ASSERT_TRUE(image.saveToFile(folder.file("picture.png"), false));
    RefPtr<Texture2D> fromFile = makeRef<Texture2D>();
    ASSERT_TRUE(fromFile->initWithFile(folder.file("picture.png")));
    EXPECT_EQ(fromFile->getVisibleRect(), expected);
    ASSERT_TRUE(fromFile->reload());
    EXPECT_EQ(fromFile->getVisibleRect(), expected);

    RefPtr<Texture2D> target = makeRef<Texture2D>();
    ASSERT_TRUE(target->initWithSize(8, 6));
    // No pixels were given to search, so the whole area counts as visible.
    EXPECT_EQ(target->getVisibleRect(), Rect(0, 0, 8, 6));
}

}  // namespace
