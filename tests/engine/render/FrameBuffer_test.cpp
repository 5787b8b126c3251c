#include <gtest/gtest.h>

#include "RenderFixture.h"
#include "engine/base/Log.h"
#include "engine/base/RefPtr.h"
#include "engine/render/FrameBuffer.h"
#include "engine/render/QuadRenderer.h"
#include "support/FailureListener.h"

using namespace engine;
using namespace render_test;

namespace {

// A 3 × 5 texture (not a power of two) whose texels are all different: red grows to the right,
// green grows downwards, so a texel's place can be read back from its colour.
std::vector<uint8_t> gradientTexels(int width, int height) {
    std::vector<uint8_t> texels;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            texels.insert(texels.end(), {static_cast<uint8_t>(40 + 60 * x),
                                         static_cast<uint8_t>(20 + 40 * y), 200, 255});
        }
    }
    return texels;
}

}  // namespace

// Drawn in the top-left corner only: a target or a read-back that is upside down puts the
// texels in the bottom rows, and a texture uploaded bottom row first swaps their order.
TEST(FrameBuffer, NonPowerOfTwoTextureLandsUprightInTheCornerItWasDrawnIn) {
    REQUIRE_GL();
    const int texW = 3, texH = 5, canvasW = 16, canvasH = 12;
    RefPtr<Texture2D> texture = makeTexture(gradientTexels(texW, texH), texW, texH);
    ASSERT_TRUE(texture);
    auto canvas = FrameBuffer::create(canvasW, canvasH);
    ASSERT_TRUE(canvas);

    canvas->begin();
    canvas->clear(Color4F::TRANSPARENT);
    // Canvas pixels run bottom-up: the top edge is y = canvasH.
    drawTexture(texture, Rect(0, canvasH - texH, texW, texH));
    canvas->end();

    RefPtr<Image> image = readBack(*canvas);
    ASSERT_TRUE(image);
    EXPECT_TRUE(image->hasPremultipliedAlpha());
    ASSERT_EQ(image->getWidth(), canvasW);
    ASSERT_EQ(image->getHeight(), canvasH);
    for (int y = 0; y < canvasH; ++y) {
        for (int x = 0; x < canvasW; ++x) {
            Color4B expected = Color4B::TRANSPARENT;
            if (x < texW && y < texH) {
                expected = {static_cast<uint8_t>(40 + 60 * x), static_cast<uint8_t>(20 + 40 * y),
                            200, 255};
            }
            EXPECT_TRUE(colorNear(pixelAt(*image, x, y), expected)) << "at " << x << "," << y;
        }
    }
}

TEST(FrameBuffer, NestedTargetsRestoreTheOuterTargetViewportAndProjection) {
    REQUIRE_GL();
    QuadRenderer& renderer = QuadRenderer::getInstance();
    auto outer = FrameBuffer::create(20, 10);
    auto inner = FrameBuffer::create(6, 4);
    ASSERT_TRUE(outer && inner);
    const Mat4 original = Mat4::orthographic(-5, 5, -5, 5);
    renderer.setProjection(original);
    glViewport(1, 2, 3, 4);

    RefPtr<Texture2D> white = makeTexture({255, 255, 255, 255}, 1, 1);
    outer->begin();
    outer->clear(Color4F::TRANSPARENT);
    inner->begin();
    inner->clear(Color4F{0, 0, 1, 1});
    drawTexture(white, Rect(0, 0, 2, 2));
    inner->end();

    GLint binding = 0;
    GLint viewport[4] = {};
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &binding);
    glGetIntegerv(GL_VIEWPORT, viewport);
    EXPECT_EQ(static_cast<GLuint>(binding), outer->getName());
    EXPECT_EQ(viewport[2], 20);
    EXPECT_EQ(viewport[3], 10);
    EXPECT_EQ(renderer.getProjection(), Mat4::orthographic(0, 20, 0, 10));
    // A quad after the inner end lands in the outer target, in the outer's pixel space.
    drawTexture(white, Rect(18, 0, 2, 1));
    outer->end();

    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &binding);
    glGetIntegerv(GL_VIEWPORT, viewport);
    EXPECT_EQ(binding, 0);
    EXPECT_EQ(viewport[0], 1);
    EXPECT_EQ(viewport[1], 2);
    EXPECT_EQ(renderer.getProjection(), original);

    RefPtr<Image> outerImage = readBack(*outer);
    RefPtr<Image> innerImage = readBack(*inner);
    EXPECT_TRUE(colorNear(pixelAt(*outerImage, 19, 9), Color4B::WHITE));
    EXPECT_TRUE(colorNear(pixelAt(*outerImage, 17, 9), Color4B::TRANSPARENT));
    EXPECT_TRUE(colorNear(pixelAt(*outerImage, 0, 9), Color4B::TRANSPARENT));
    EXPECT_TRUE(colorNear(pixelAt(*innerImage, 0, 3), Color4B::WHITE));
    EXPECT_TRUE(colorNear(pixelAt(*innerImage, 5, 0), Color4B{0, 0, 255, 255}));
}

// Quads queued for a target before a clear must not survive it.
TEST(FrameBuffer, ClearDrawsQueuedQuadsFirstAndWorksWhenNotBegun) {
    REQUIRE_GL();
    auto canvas = FrameBuffer::create(4, 4);
    ASSERT_TRUE(canvas);
    RefPtr<Texture2D> white = makeTexture({255, 255, 255, 255}, 1, 1);
    canvas->begin();
    drawTexture(white, Rect(0, 0, 4, 4));
    canvas->clear(Color4F{0, 1, 0, 1});
    canvas->end();
    RefPtr<Image> green = readBack(*canvas);
    EXPECT_TRUE(colorNear(pixelAt(*green, 2, 2), Color4B{0, 255, 0, 255}));

    canvas->clear(Color4F{0, 0, 0.5f, 0.5f});
    RefPtr<Image> blue = readBack(*canvas);
    EXPECT_TRUE(colorNear(pixelAt(*blue, 1, 1), Color4B{0, 0, 128, 128}));
}

TEST(FrameBuffer, RefusesAnEmptySize) {
    testsupport::ExpectedErrors expectedErrors({"cannot make a frame buffer"});
    ScopedLogCapture log;
    EXPECT_EQ(FrameBuffer::create(0, 8), nullptr);
    EXPECT_EQ(FrameBuffer::create(8, -1), nullptr);
    EXPECT_EQ(log.count("cannot make a frame buffer"), 2);
}
