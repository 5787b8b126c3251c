/*
 * Draws one translucent texel over a blue canvas with each blend function in turn, then reads the
 * canvas back and compares a covered and an uncovered pixel.
 */
#include <gtest/gtest.h>

#include "RenderFixture.h"
#include "engine/base/RefPtr.h"
#include "engine/render/FrameBuffer.h"

using namespace engine;
using namespace render_test;

// A half-transparent red texel (premultiplied on upload to 128, 0, 0, 128) over opaque blue.
// Expected values are worked by hand from each pair of factors.
TEST(BlendFunc, EachBlendFunctionCompositesAsItsFactorsSay) {
    REQUIRE_GL();
    struct Case {
        const char* name;
        BlendFunc blend;
        Color4B expected;
    };
    // Non-premultiplied multiplies the source by its alpha once more: red is 128 * 128 / 255 = 64
    // and alpha is 64 + 127 = 191. Additive keeps the whole destination, so alpha 64 + 255
    // saturates at 255.
    const Case cases[] = {
        {"premultiplied (default)", BlendFunc::ALPHA_PREMULTIPLIED, {128, 0, 127, 255}},
        {"non-premultiplied", BlendFunc::ALPHA_NON_PREMULTIPLIED, {64, 0, 127, 191}},
        {"additive", BlendFunc::ADDITIVE, {64, 0, 255, 255}},
        {"disable", BlendFunc::DISABLE, {128, 0, 0, 128}},
    };
    RefPtr<Texture2D> red = makeTexture({255, 0, 0, 128}, 1, 1);
    auto canvas = FrameBuffer::create(4, 4);
    ASSERT_TRUE(red && canvas);
    for (const auto& c : cases) {
        canvas->clear(Color4F{0, 0, 1, 1});
        canvas->begin();
        drawTexture(red, Rect(0, 0, 2, 2), c.blend);
        canvas->end();
        RefPtr<Image> image = readBack(*canvas);
        // The canvas counts y from the bottom and the image from the top, so the quad at the
        // canvas origin shows up in image row 3.
        EXPECT_TRUE(colorNear(pixelAt(*image, 0, 3), c.expected)) << c.name;
        EXPECT_TRUE(colorNear(pixelAt(*image, 3, 0), {0, 0, 255, 255})) << c.name;
    }
}
