/*
 * Drives the shared QuadRenderer through a 32 by 8 offscreen canvas and checks its draw counters,
 * its fingerprints and the pixels that end up in the canvas. The fixture leaves the canvas begun,
 * so the draws of a test land in it. Tests about counts flush or end the frame before they read
 * the counters, since a batch still pending is not yet counted as a draw call. Tests about pixels
 * end the canvas first and then read it back. The renderer is a singleton, so its counters and
 * switches outlive a test and have to be put back.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>

#include "RenderFixture.h"
#include "engine/base/RefPtr.h"
#include "engine/render/FrameBuffer.h"
#include "engine/render/QuadRenderer.h"
#include "engine/render/TextureCache.h"

using namespace engine;
using namespace render_test;

namespace {

class QuadRendererTest : public ::testing::Test {
protected:
    // Without a context the test is skipped before anything is made, so m_canvas stays null and
    // TearDown has to allow for that.
    void SetUp() override {
        if (!RenderEnvironment::context()) {
            GTEST_SKIP() << "no headless GL context on this host";
        }
        m_canvas = FrameBuffer::create(32, 8);
        m_red = makeTexture({255, 0, 0, 255}, 1, 1);
        m_green = makeTexture({0, 255, 0, 255}, 1, 1);
        ASSERT_TRUE(m_canvas && m_red && m_green);
        m_canvas->begin();
        // Earlier tests used the same renderer, so the counts start from zero here.
        renderer().resetCounters();
    }
    // Runs after a skipped or failed SetUp too. Batching goes back on for the tests that follow,
    // and the canvas is ended only when the test has not already done so to read it back.
    void TearDown() override {
        if (m_canvas) {
            renderer().setBatchingEnabled(true);
            if (m_canvas->isBegun()) {
                m_canvas->end();
            }
        }
    }
    static QuadRenderer& renderer() { return QuadRenderer::getInstance(); }

    std::unique_ptr<FrameBuffer> m_canvas;
    // makeTexture returns an autoreleased pointer; these references keep both textures alive for
    // the whole test.
    RefPtr<Texture2D> m_red;
    RefPtr<Texture2D> m_green;
};

}  // namespace

TEST_F(QuadRendererTest, DrawCallsFollowChangesOfTextureAndBlendAndTheBatchingSwitch) {
    struct Case {
        const char* name;
        bool batching;
        bool alternateTextures;
        bool alternateBlend;
        int expectedDrawCalls;
    };
    // With 12 quads, a change on every second one breaks the batch each time and costs 12 draw
    // calls, while an unchanging state needs only one.
    const int n = 12;
    const Case cases[] = {
        {"same texture", true, false, false, 1},
        {"alternating textures", true, true, false, n},
        {"alternating blend", true, false, true, n},
        {"batching off", false, false, false, n},
    };
    for (const auto& c : cases) {
        renderer().setBatchingEnabled(c.batching);
        renderer().resetCounters();
        for (int i = 0; i < n; ++i) {
            // The conditional takes the whole `&&` as its test: green is used for odd i when the
            // case alternates, red otherwise.
            Texture2D* texture = c.alternateTextures && i % 2 ? m_green.get() : m_red.get();
            BlendFunc blend =
                c.alternateBlend && i % 2 ? BlendFunc::ADDITIVE : BlendFunc::ALPHA_PREMULTIPLIED;
            // The quads sit side by side, the last one covering x from 22 to 24, so all stay
            // inside the canvas.
            drawTexture(texture, Rect(2.0f * i, 0, 2, 2), blend);
        }
        // The last batch is still pending after the loop; unflushed, its draw call would be
        // missing from the count.
        renderer().flush();
        EXPECT_EQ(renderer().getDrawCallsThisFrame(), c.expectedDrawCalls) << c.name;
        // Batching merges draw calls, not quads, so this number is the same in all four cases.
        EXPECT_EQ(renderer().getQuadsThisFrame(), n) << c.name;
    }
}

TEST_F(QuadRendererTest, EndFrameMovesTheCountsToLastFrame) {
    drawTexture(m_red, Rect(0, 0, 1, 1));
    drawTexture(m_green, Rect(1, 0, 1, 1));
    drawTexture(m_green, Rect(2, 0, 1, 1));
    // endFrame flushes: the pending batch counts for this frame.
    renderer().endFrame();
    // The red quad is one batch and the two green ones share another: 2 draw calls for 3 quads.
    EXPECT_EQ(renderer().getDrawCallsLastFrame(), 2);
    EXPECT_EQ(renderer().getQuadsLastFrame(), 3);
    EXPECT_EQ(renderer().getDrawCallsThisFrame(), 0);
    EXPECT_EQ(renderer().getQuadsThisFrame(), 0);
}

// The batch keeps its texture alive: a texture dropped from the cache (and by its last owner)
// between drawQuad and the flush must still be drawn, not read after it is freed.
TEST_F(QuadRendererTest, PendingQuadKeepsItsTextureAlive) {
    Image image;
    const uint8_t blue[4] = {0, 0, 255, 255};
    image.initWithRawData(blue, 1, 1);
    // A plain pointer on purpose: a RefPtr here would keep the texture alive and the test would
    // prove nothing.
    Texture2D* cached = TextureCache::getInstance().addImage(&image, "quad-renderer-blue");
    ASSERT_TRUE(cached);
    drawTexture(cached, Rect(0, 0, 4, 4));
    TextureCache::getInstance().removeTextureForKey("quad-renderer-blue");
    m_canvas->end();
    RefPtr<Image> result = readBack(*m_canvas);
    // Projection y grows upwards while pixelAt counts rows from the top, so the quad at y 0 to 4
    // fills rows 4 to 7, and row 7 is the bottom one.
    EXPECT_TRUE(colorNear(pixelAt(*result, 1, 7), {0, 0, 255, 255}));
}

// Quads and untextured triangles interleave in submission order; the solid rectangle's colour
// is premultiplied by the renderer.
TEST_F(QuadRendererTest, SolidRectsAndQuadsKeepTheirOrder) {
    // Red covers x 0 to 8, the half-transparent blue 4 to 12 and green 10 to 14, so each overlap
    // shows which draw came later.
    drawTexture(m_red, Rect(0, 0, 8, 8));
    renderer().drawSolidRect(Rect(4, 0, 8, 8), Color4F{0, 0, 1, 0.5f});
    drawTexture(m_green, Rect(10, 0, 4, 8));
    m_canvas->end();
    RefPtr<Image> image = readBack(*m_canvas);
    EXPECT_TRUE(colorNear(pixelAt(*image, 2, 4), {255, 0, 0, 255}));
    // Blue at alpha 0.5 premultiplies to about (0, 0, 128, 128); over opaque red half of the red
    // remains, giving (127, 0, 128, 255).
    EXPECT_TRUE(colorNear(pixelAt(*image, 6, 4), {127, 0, 128, 255}));
    EXPECT_TRUE(colorNear(pixelAt(*image, 9, 4), {0, 0, 128, 128}));
    EXPECT_TRUE(colorNear(pixelAt(*image, 11, 4), {0, 255, 0, 255}));
    EXPECT_TRUE(colorNear(pixelAt(*image, 20, 4), Color4B::TRANSPARENT));
}

// Fingerprint-only draws reach neither GL nor the counts, and give the fingerprint that the
// same draws give while drawn; any change of a draw's rectangle, texture or blend, or of the
// kind of draw, gives another.
TEST_F(QuadRendererTest, FingerprintOnlyDrawsNothingAndTellsDrawsApart) {
    // Each measurement starts from a reset fingerprint, so it depends on its own draws alone.
    auto fingerprintOf = [&](const std::function<void()>& draws) {
        renderer().resetFingerprint();
        draws();
        return renderer().getFingerprint();
    };
    auto red = [&] { drawTexture(m_red, Rect(0, 0, 8, 8)); };
    renderer().setFingerprinting(true);
    const uint64_t drawn = fingerprintOf(red);
    renderer().setFingerprinting(false);
    // The red quad has to reach the canvas and be counted before the reset; left pending, it could
    // show up in the counts expected to be zero below.
    renderer().flush();
    renderer().resetCounters();

    renderer().setFingerprintOnly(true);
    EXPECT_EQ(fingerprintOf(red), drawn);
    struct Case {
        const char* name;
        std::function<void()> draws;
    };
    const Case cases[] = {
        {"moved", [&] { drawTexture(m_red, Rect(1, 0, 8, 8)); }},
        {"another texture", [&] { drawTexture(m_green, Rect(0, 0, 8, 8)); }},
        {"another blend", [&] { drawTexture(m_red, Rect(0, 0, 8, 8), BlendFunc::ADDITIVE); }},
        {"a solid rectangle",
         [&] {
             // Same area and same red as the textured square, so the kind of draw is what sets it
             // apart.
             renderer().drawSolidRect(Rect(0, 0, 8, 8), {1, 0, 0, 1});
         }},
        {"one more draw", [&] {
             red();
             red();
         }}};
    for (const Case& c : cases) {
        EXPECT_NE(fingerprintOf(c.draws), drawn) << c.name;
    }
    renderer().setFingerprintOnly(false);
    EXPECT_EQ(renderer().getDrawCallsThisFrame(), 0);
    EXPECT_EQ(renderer().getQuadsThisFrame(), 0);

    // Only the first red square reached the canvas.
    m_canvas->end();
    RefPtr<Image> image = readBack(*m_canvas);
    EXPECT_TRUE(colorNear(pixelAt(*image, 4, 4), {255, 0, 0, 255}));
    // Column 8 lies just outside the first square but inside the one moved to x 1 to 9, so it
    // stays transparent only if that draw never reached GL.
    EXPECT_TRUE(colorNear(pixelAt(*image, 8, 4), Color4B::TRANSPARENT)) << "moved";
}
