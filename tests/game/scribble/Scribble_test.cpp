/*
 * Paints and erases on small canvases with textures of known texels, then reads the pixels back
 * and compares them with values worked out by hand. A Scribble holds a brush sprite and a target;
 * a paint call stamps the brush on a canvas at world points and shows, or clears, the target's
 * texels under it. The thresholds and other shader settings live in one program that the painters
 * share, so a value set in one place holds until it is set again. The later tests cover that
 * sharing, logged errors and calls without a target or canvas.
 */
#include "Classes/scribble/Scribble.h"

#include <GLES2/gl2.h>

#include "engine/base/Log.h"
#include "engine/events/NotificationCenter.h"
#include "engine/render/GLProgramCache.h"
#include "engine/render/QuadRenderer.h"
#include "game/scribble/ScribbleFixture.h"
#include "support/AssertionRecorder.h"
#include "support/ExpectedGLErrors.h"
#include "support/FailureListener.h"

using engine::Color4B;
using engine::RefPtr;
using engine::RenderTexture;
using engine::Sprite;
using engine::Texture2D;
using engine::Vec2;

namespace {

// Opaque, and different in every texel, so a shifted or flipped copy shows.
Color4B patternTexel(int x, int y) {
    // Red and green wrap past 255 in the larger images: column 35 has red 255 and column 36 has 6.
    // As 7 and 11 share no factor with 256, no two columns or rows less than 256 apart get the
    // same value.
    return {uint8_t(10 + 7 * x), uint8_t(20 + 11 * y), uint8_t((x * 31 + y * 17) % 256), 255};
}

// Fill for canvases where a stamp may leave pixels alone. It differs from the clear pixels an
// erase leaves and from the target colours used with it, so untouched, erased and painted pixels
// can be told apart.
const Color4B kMarker{0, 0, 200, 255};
const Color4B kClear{0, 0, 0, 0};

// World point of a canvas pixel for a parentless canvas centred at `centre`.
Vec2 worldOf(RenderTexture* canvas, Vec2 canvasPoint) {
    // A canvas's position is its centre, so half its size leads back to its bottom-left corner. On
    // a 32 x 16 canvas at (60, 40), pixel point (5, 5) is world point (49, 37). A scaled canvas or
    // one inside a moved node would need its node transform instead.
    return canvas->getPosition() + canvasPoint -
           Vec2(canvas->getPixelsWide() * 0.5f, canvas->getPixelsHigh() * 0.5f);
}

}  // namespace

// Gives each test a fresh Scribble with an opaque 4 x 4 brush and no target. The brush has an even
// size, so a stamp at a whole-number point p covers exactly the pixels from p - 2 to p + 1 on both
// axes, which the expected blocks in the tests rely on.
class ScribblePaintTest : public ScribbleTest {
protected:
    void SetUp() override {
        ScribbleTest::SetUp();
        m_brushTexture = makeSolidTexture(4, 4, {255, 255, 255, 255});
        m_scribble = std::make_unique<Scribble>(Sprite::createWithTexture(m_brushTexture));
        // Comes before the threshold and solid settings because installing the program on a new
        // brush resets the values the painters share. That also drops what an earlier test left
        // behind, such as a brush threshold of 1, which would discard every stamp.
        m_scribble->setBrushShader();
        m_scribble->setBrushType(kScribbleBrushPaint);
        m_scribble->setTargetSolid(true);
        m_scribble->setTargetAlphaTestValue(0.1f);
    }
    void TearDown() override {
        // The painter and its brush sprite go first, while the GL context is still open and before
        // the base class empties the autorelease pool.
        m_scribble.reset();
        ScribbleTest::TearDown();
    }

    RefPtr<Texture2D> m_brushTexture;
    std::unique_ptr<Scribble> m_scribble;
};

// How the model fills its beard layers: the target image as brush, one stamp at the centre.
TEST_F(ScribblePaintTest, TargetAsBrushAtCanvasCentreCopiesTheWholeImage) {
    const int w = 37, h = 23;  // odd sizes put the centre on half pixels
    auto texel = [](int x, int y) -> Color4B {
        // Alpha 26 is the lowest that passes the 0.1 threshold, since 0.1 x 255 is 25.5. Texels
        // with alpha 0 are discarded, which leaves the canvas clear and so still equal to the
        // image. The colours are scaled by alpha to stay valid premultiplied values.
        const uint8_t alphas[] = {0, 26, 128, 255};
        const uint8_t a = alphas[(x + 2 * y) % 4];
        return {uint8_t(a * (x % 5) / 4), uint8_t(a * (y % 3) / 2), uint8_t(a / 2), a};
    };
    RefPtr<Texture2D> image = makeTexture(w, h, texel);
    RefPtr<Sprite> target = makeTarget(image);
    RefPtr<RenderTexture> canvas = makeCanvas(w, h, {100.0f, 70.0f});

    m_scribble->setBrush(image);
    m_scribble->setBrushAlphaTestValue(0.1f);
    m_scribble->setTargetAlphaTestValue(0.1f);
    m_scribble->paint(target, canvas, canvas->getPosition());

    const CanvasPixels pixels = readCanvas(canvas);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            // Image rows count from the top and canvas rows from the bottom, so canvas row 0 must
            // show image row 22.
            ASSERT_TRUE(near(pixels.at(x, y), texel(x, h - 1 - y)))
                << "canvas pixel " << x << "," << y << " is "
                << ::testing::PrintToString(pixels.at(x, y));
        }
    }
}

// Two stamps of one call land in one batch unless the footprint uniform flushes between them.
TEST_F(ScribblePaintTest, EachStampOfACallRevealsTheTargetUnderItself) {
    RefPtr<Texture2D> image = makeTexture(32, 16, patternTexel);
    RefPtr<Sprite> target = makeTarget(image);
    RefPtr<RenderTexture> canvas = makeCanvas(32, 16, {60.0f, 40.0f});

    // The stamps cover pixels 3 to 6 on both axes, and 18 to 21 by 8 to 11, so they do not
    // overlap. If both were drawn with the footprint of the second, the first block would show
    // texels from the wrong part of the image.
    const Vec2 stamps[] = {{5.0f, 5.0f}, {20.0f, 10.0f}};
    m_scribble->paint(target, canvas,
                      std::vector<Vec2>{worldOf(canvas, stamps[0]), worldOf(canvas, stamps[1])});

    const CanvasPixels pixels = readCanvas(canvas);
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 32; ++x) {
            bool under = false;
            for (const Vec2& s : stamps) {
                under = under || (x >= s.x - 2 && x < s.x + 2 && y >= s.y - 2 && y < s.y + 2);
            }
            const Color4B expected = under ? patternTexel(x, 15 - y) : kClear;
            ASSERT_TRUE(near(pixels.at(x, y), expected))
                << "canvas pixel " << x << "," << y << " is "
                << ::testing::PrintToString(pixels.at(x, y));
        }
    }
}

// A target smaller than its canvas and off its centre: the footprint comes from the target's
// own position and size, which a target covering its canvas cannot tell from the canvas's.
TEST_F(ScribblePaintTest, FootprintFollowsAnOffCentreTarget) {
    struct Case {
        Vec2 targetCentre;
        Vec2 stamp;  // canvas pixels; the 4 x 4 brush lies inside the target
    };
    // A 16 x 8 target centred at (30, 14) covers columns 22 to 37 and rows 10 to 17. The stamp at
    // (26, 12) touches its bottom edge and the one at (36, 16) its top right corner, so an error
    // in the target's offset or size shows at once.
    const Case cases[] = {{{30.0f, 14.0f}, {26.0f, 12.0f}},
                          {{30.0f, 14.0f}, {36.0f, 16.0f}},
                          {{12.0f, 22.0f}, {8.0f, 24.0f}}};
    RefPtr<Texture2D> image = makeTexture(16, 8, patternTexel);
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << "target at " << c.targetCentre.x << "," << c.targetCentre.y << ", stamp at "
                     << c.stamp.x << "," << c.stamp.y);
        RefPtr<Sprite> target(Sprite::createWithTexture(image));
        target->setPosition(c.targetCentre);
        RefPtr<RenderTexture> canvas = makeCanvas(48, 32, {70.0f, 50.0f});
        m_scribble->paint(target, canvas, worldOf(canvas, c.stamp));

        // For the target at (30, 14), left is 22 and top is 18. Canvas pixel (24, 13) must then
        // show image texel (2, 4), counted from the image's top left.
        const int left = int(c.targetCentre.x) - 8;
        const int top = int(c.targetCentre.y) + 4;  // canvas row above the target's top row
        const CanvasPixels pixels = readCanvas(canvas);
        for (int y = 0; y < 32; ++y) {
            for (int x = 0; x < 48; ++x) {
                const bool under = x >= c.stamp.x - 2 && x < c.stamp.x + 2 && y >= c.stamp.y - 2 &&
                                   y < c.stamp.y + 2;
                const Color4B expected = under ? patternTexel(x - left, top - 1 - y) : kClear;
                ASSERT_TRUE(near(pixels.at(x, y), expected))
                    << "canvas pixel " << x << "," << y << " is "
                    << ::testing::PrintToString(pixels.at(x, y));
            }
        }
    }
}

TEST_F(ScribblePaintTest, OnePaintCallDrawsIntoTheCanvasOnce) {
    RefPtr<Sprite> target = makeTarget(makeTexture(16, 16, patternTexel));
    RefPtr<RenderTexture> canvas = makeCanvas(16, 16, {40.0f, 40.0f});
    // The counters belong to a renderer that all drawing shares, so they are reset right before
    // each paint call, after the canvas has been made and cleared.
    auto& renderer = engine::QuadRenderer::getInstance();

    // Stamps at one place share their uniforms, so they batch unless the canvas is ended
    // (which flushes) between them: a begin/end per stamp would show as one call per stamp.
    renderer.resetCounters();
    m_scribble->paint(target, canvas, std::vector<Vec2>(20, canvas->getPosition()));
    EXPECT_EQ(renderer.getDrawCallsThisFrame(), 1);
    EXPECT_EQ(renderer.getQuadsThisFrame(), 20);

    // Stamps at different places need their own footprint each.
    renderer.resetCounters();
    // The brush is 4 wide, so the step is 1 unit and the 8-unit stroke has stamps at offsets 0 to
    // 7. Each one changes the footprint uniform and so needs its own draw call, which makes 8.
    m_scribble->paint(target, canvas, canvas->getPosition(), canvas->getPosition() + Vec2(8, 0));
    EXPECT_EQ(renderer.getDrawCallsThisFrame(), 8);
}

// Exact alpha values at the two thresholds; uniform textures so filtering cannot move them.
TEST_F(ScribblePaintTest, AlphaTestsAtTheirThresholds) {
    struct Case {
        const char* name;
        ScribbleBrushType type;
        uint8_t brushAlpha;
        float brushThreshold;
        uint8_t targetAlpha;
        float targetThreshold;
        bool writes;
    };
    // The two comparisons differ at equality: a brush texel must be above its threshold, while a
    // target texel only has to reach its own. Alpha 255 at threshold 1 therefore fails as brush
    // and passes as target. A clear target texel that passes still writes: painting replaces the
    // canvas pixel, so the marker turns clear.
    const Case cases[] = {
        {"brush alpha equal to threshold 1 is discarded", kScribbleBrushPaint, 255, 1.0f, 255, 0.1f,
         false},
        {"clear brush texel at threshold 0 is discarded", kScribbleBrushPaint, 0, 0.0f, 255, 0.1f,
         false},
        {"faint brush texel passes threshold 0", kScribbleBrushPaint, 1, 0.0f, 255, 0.1f, true},
        {"target alpha equal to threshold 1 passes", kScribbleBrushPaint, 255, 0.0f, 255, 1.0f,
         true},
        {"clear target texel passes threshold 0", kScribbleBrushPaint, 255, 0.0f, 0, 0.0f, true},
        {"clear target texel fails threshold 0.1", kScribbleBrushPaint, 255, 0.0f, 0, 0.1f, false},
        {"erase under an opaque target", kScribbleBrushErase, 255, 0.0f, 255, 0.1f, true},
        {"erase under a clear target", kScribbleBrushErase, 255, 0.0f, 0, 0.1f, false},
        {"erase with the brush discarded", kScribbleBrushErase, 255, 1.0f, 255, 0.1f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const uint8_t ta = c.targetAlpha;
        const Color4B targetColor{ta, uint8_t(ta / 2), 0, ta};
        RefPtr<Sprite> target = makeTarget(makeSolidTexture(8, 8, targetColor));
        RefPtr<RenderTexture> canvas = makeCanvas(8, 8, {50.0f, 50.0f}, kMarker);
        const uint8_t ba = c.brushAlpha;
        RefPtr<Texture2D> brush = makeSolidTexture(4, 4, {ba, ba, ba, ba});

        m_scribble->setBrush(brush);
        m_scribble->setBrushType(c.type);
        // Both thresholds are set for each case because they stay in the shared program from one
        // case to the next.
        m_scribble->setBrushAlphaTestValue(c.brushThreshold);
        m_scribble->setTargetAlphaTestValue(c.targetThreshold);
        m_scribble->paint(target, canvas, canvas->getPosition());

        const Color4B written = c.type == kScribbleBrushErase ? kClear : targetColor;
        // Pixel (4, 4) lies inside the stamp, which covers pixels 2 to 5 of the 8 x 8 canvas.
        const Color4B pixel = readCanvas(canvas).at(4, 4);
        EXPECT_TRUE(near(pixel, c.writes ? written : kMarker))
            << "got " << ::testing::PrintToString(pixel);
    }
}

TEST_F(ScribblePaintTest, BrushColourAndOpacityTintTheTarget) {
    RefPtr<Sprite> target = makeTarget(makeSolidTexture(8, 8, {200, 100, 240, 255}));
    RefPtr<RenderTexture> canvas = makeCanvas(8, 8, {30.0f, 30.0f});
    m_scribble->getBrush()->setColor({255, 128, 0});
    // The target texel is multiplied by the brush's tint: red is 200 x 128 / 255, about 100, green
    // is 100 x 64 / 255, about 25, and blue drops to 0. The alpha is the opacity itself, as the
    // target is opaque.
    m_scribble->getBrush()->setOpacity(128);
    m_scribble->paint(target, canvas, canvas->getPosition());

    // The vertex colour is the colour premultiplied by the opacity: (128, 64, 0, 128) / 255.
    EXPECT_TRUE(near(readCanvas(canvas).at(4, 4), {100, 25, 0, 128}, 2))
        << ::testing::PrintToString(readCanvas(canvas).at(4, 4));
}

// Neither painting nor erasing reaches past the target's outline.
TEST_F(ScribblePaintTest, StampsActOnlyInsideTheTargetOutline) {
    const Color4B inside{180, 90, 30, 255};
    RefPtr<Sprite> target = makeTarget(makeTexture(16, 8, [&](int x, int) {
        return x < 8 ? inside : Color4B{0, 0, 0, 0};
    }));
    // The brush is opaque and as large as the target, so the target's alpha alone decides which
    // pixels change. The right half is clear there and has to keep the marker for both brush
    // types.
    RefPtr<Texture2D> wholeBrush = makeSolidTexture(16, 8, {255, 255, 255, 255});

    for (ScribbleBrushType type : {kScribbleBrushPaint, kScribbleBrushErase}) {
        SCOPED_TRACE(type == kScribbleBrushPaint ? "paint" : "erase");
        RefPtr<RenderTexture> canvas = makeCanvas(16, 8, {30.0f, 30.0f}, kMarker);
        m_scribble->setBrush(wholeBrush);
        m_scribble->setBrushType(type);
        m_scribble->paint(target, canvas, canvas->getPosition());

        const CanvasPixels pixels = readCanvas(canvas);
        const Color4B written = type == kScribbleBrushPaint ? inside : kClear;
        for (int y = 0; y < 8; ++y) {
            for (int x = 0; x < 16; ++x) {
                ASSERT_TRUE(near(pixels.at(x, y), x < 8 ? written : kMarker))
                    << "canvas pixel " << x << "," << y << " is "
                    << ::testing::PrintToString(pixels.at(x, y));
            }
        }
    }
}

// A 20-wide brush whose one opaque texel lands on the stamp point: each stamp shows as the
// single canvas pixel at its point.
TEST_F(ScribblePaintTest, StrokeStampsAQuarterBrushApartAndNeverAtItsEnd) {
    // The dot is in column 10 from the left and row 10 from the bottom of the brush. A stamp at
    // (20, 8) has its bottom-left corner at (10, -2), which puts the dot on canvas pixel (20, 8).
    // The part of the brush that hangs over the canvas edge does not matter.
    RefPtr<Texture2D> dotBrush = makeTexture(20, 20, [](int x, int y) {
        return x == 10 && y == 9 ? Color4B{255, 255, 255, 255} : Color4B{0, 0, 0, 0};
    });
    RefPtr<Sprite> target = makeTarget(makeTexture(64, 16, patternTexel));
    // The stroke takes its step from the width of the brush now set: 20 wide gives 5 units, where
    // the fixture's 4-wide brush would give 1.
    m_scribble->setBrush(dotBrush);

    struct Case {
        Vec2 from, to;
        std::vector<Vec2> stamped;
    };
    // The end point is left out, so 20 to 30 stamps at 20 and 25 only, and 10 to 40 gives six
    // stamps with the last at 35. A stroke shorter than one unit leaves no stamp, not even at its
    // start.
    const Case cases[] = {
        {{20, 8}, {30, 8}, {{20, 8}, {25, 8}}},
        {{30, 8}, {20, 8}, {{30, 8}, {25, 8}}},
        {{20, 8}, {20, 8}, {}},
        {{20, 8}, {20.5f, 8}, {}},
        {{10, 3}, {40, 3}, {{10, 3}, {15, 3}, {20, 3}, {25, 3}, {30, 3}, {35, 3}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "from " << c.from.x << " to " << c.to.x);
        RefPtr<RenderTexture> canvas = makeCanvas(64, 16, {80.0f, 60.0f});
        m_scribble->paint(target, canvas, worldOf(canvas, c.from), worldOf(canvas, c.to));

        const CanvasPixels pixels = readCanvas(canvas);
        for (int y = 0; y < 16; ++y) {
            for (int x = 0; x < 64; ++x) {
                bool stamped = false;
                for (const Vec2& s : c.stamped) {
                    stamped = stamped || (x == int(s.x) && y == int(s.y));
                }
                const Color4B expected = stamped ? patternTexel(x, 15 - y) : kClear;
                ASSERT_TRUE(near(pixels.at(x, y), expected))
                    << "canvas pixel " << x << "," << y << " is "
                    << ::testing::PrintToString(pixels.at(x, y));
            }
        }
    }
}

TEST_F(ScribblePaintTest, NonSolidAlphaGrowsWithDistanceFromTheBrushCorner) {
    const int n = 16;
    RefPtr<Sprite> target = makeTarget(makeSolidTexture(n, n, {200, 100, 50, 255}));
    RefPtr<RenderTexture> canvas = makeCanvas(n, n, {40.0f, 40.0f});
    m_scribble->setBrush(makeSolidTexture(n, n, {255, 255, 255, 255}));
    m_scribble->setTargetSolid(false);
    m_scribble->paint(target, canvas, canvas->getPosition());
    m_scribble->setTargetSolid(true);

    // Brush texel (i, j from the top) is canvas pixel (i, n - 1 - j); its texture coordinate
    // is its centre.
    const CanvasPixels pixels = readCanvas(canvas);
    for (int j = 0; j < n; ++j) {
        for (int i = 0; i < n; ++i) {
            const double u = (i + 0.5) / n, v = (j + 0.5) / n;
            // With the solid setting off, alpha is half the distance from texture coordinate (0,
            // 0), the brush's top left. The farthest corner is at the square root of 2, so alpha
            // tops out near 0.707 and does not reach 1. The first texel, at 1/32 on both axes,
            // gets about 6 of 255.
            const int alpha = int(std::lround(255.0 * std::sqrt(u * u + v * v) / 2.0));
            const Color4B pixel = pixels.at(i, n - 1 - j);
            ASSERT_NEAR(pixel.a, alpha, 2) << "brush texel " << i << "," << j;
            // Only alpha is changed: red, green and blue keep the target's values and are not
            // scaled down with it.
            ASSERT_TRUE(near(pixel, {200, 100, 50, pixel.a}));
        }
    }
    EXPECT_LE(pixels.at(0, n - 1).a, 12);                            // next to (0, 0): about 0
    EXPECT_NEAR(pixels.at(n - 1, 0).a, 0.707 * 255 * 15.5 / 16, 2);  // the opposite corner
}

TEST_F(ScribblePaintTest, AlphaTestValueOutsideTheUnitRangeIsLoggedAndStillApplied) {
    struct Case {
        float value;
        bool logged;
    };
    // Both ends of the range are valid, so 0 and 1 must pass without a message. Each setter makes
    // its own check, and each has its own recorder so that one's message is not counted for the
    // other.
    const Case cases[] = {{1.5f, true}, {-0.25f, true}, {0.0f, false}, {1.0f, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        {
            testsupport::AssertionRecorder brush;
            m_scribble->setBrushAlphaTestValue(c.value);
            EXPECT_EQ(brush.count("Apha value must in [0.0,1.0]"), c.logged ? 1 : 0);
        }
        testsupport::AssertionRecorder target;
        m_scribble->setTargetAlphaTestValue(c.value);
        EXPECT_EQ(target.count("Apha value must in [0.0,1.0]"), c.logged ? 1 : 0);
    }

    RefPtr<Sprite> target = makeTarget(makeTexture(8, 8, patternTexel));
    RefPtr<RenderTexture> canvas = makeCanvas(8, 8, {30.0f, 30.0f}, kMarker);
    // The loop left the target threshold at 1. At 0.1 the opaque target passes with room to spare,
    // so only the brush threshold can keep the stamp out.
    m_scribble->setTargetAlphaTestValue(0.1f);
    testsupport::AssertionRecorder assertions;
    // An opaque brush texel has alpha 1, which is not above 1.5, so the stamp is discarded and the
    // marker stays.
    m_scribble->setBrushAlphaTestValue(1.5f);
    m_scribble->paint(target, canvas, canvas->getPosition());
    EXPECT_TRUE(near(readCanvas(canvas).at(4, 4), kMarker));
}

TEST_F(ScribblePaintTest, TargetSharingTheTextureKeepsTheOldSpriteAndItsPlace) {
    RefPtr<Texture2D> image = makeTexture(16, 16, patternTexel);
    RefPtr<Sprite> first = makeTarget(image);
    RefPtr<Sprite> sameTexture(Sprite::createWithTexture(image));
    sameTexture->setPosition(0.0f, 0.0f);  // would shift every footprint by half the image

    m_scribble->setTarget(first);
    // Targets are compared by texture, not by sprite. The second sprite has the texture already
    // bound, so the call keeps the first one along with its position.
    m_scribble->setTarget(sameTexture);
    EXPECT_EQ(m_scribble->getTarget(), first.get());

    RefPtr<RenderTexture> canvas = makeCanvas(16, 16, {40.0f, 40.0f});
    // A null target means the one bound before. The stamp at (6, 9) covers columns 4 to 7 and rows
    // 7 to 10, the block checked below.
    m_scribble->paint(nullptr, canvas, worldOf(canvas, {6.0f, 9.0f}));
    const CanvasPixels pixels = readCanvas(canvas);
    for (int y = 7; y < 11; ++y) {
        for (int x = 4; x < 8; ++x) {
            ASSERT_TRUE(near(pixels.at(x, y), patternTexel(x, 15 - y))) << x << "," << y;
        }
    }

    // Another texture does replace the target and is bound for later calls without one.
    const Color4B other{40, 160, 80, 255};
    RefPtr<Sprite> second = makeTarget(makeSolidTexture(16, 16, other));
    m_scribble->setTarget(second);
    EXPECT_EQ(m_scribble->getTarget(), second.get());
    m_scribble->paint(nullptr, canvas, canvas->getPosition());
    EXPECT_TRUE(near(readCanvas(canvas).at(8, 8), other));
}

TEST_F(ScribblePaintTest, UnknownBrushTypeIsStoredAndKeepsTheBlendFunction) {
    struct Step {
        int type;
        GLenum src, dst;
    };
    // The order matters: each unknown type follows a known one and must leave that one's factors
    // in place. Zero and zero write clear pixels, which is how erasing works; one and zero replace
    // the canvas pixel with the brush output without mixing in what was there.
    const Step steps[] = {{kScribbleBrushErase, GL_ZERO, GL_ZERO},
                          {2, GL_ZERO, GL_ZERO},
                          {kScribbleBrushPaint, GL_ONE, GL_ZERO},
                          {-1, GL_ONE, GL_ZERO}};
    for (const Step& s : steps) {
        SCOPED_TRACE(s.type);
        m_scribble->setBrushType(static_cast<ScribbleBrushType>(s.type));
        EXPECT_EQ(m_scribble->getBrushType(), s.type);
        EXPECT_EQ(m_scribble->getBrush()->getBlendFunc().src, s.src);
        EXPECT_EQ(m_scribble->getBrush()->getBlendFunc().dst, s.dst);
    }
}

TEST_F(ScribblePaintTest, AllScribblesShareOneProgramAndItsUniforms) {
    // Alpha 100 is about 0.39, so this brush passes a threshold of 0 and fails one of 0.5. Whether
    // its stamp shows therefore tells which threshold is in force.
    RefPtr<Texture2D> faintBrush = makeSolidTexture(4, 4, {100, 100, 100, 100});
    Scribble other(Sprite::createWithTexture(makeSolidTexture(4, 4, {255, 255, 255, 255})));
    other.setBrushShader();  // a new brush: installs the program and resets the shared values

    engine::GLProgram* shared =
        engine::GLProgramCache::getInstance().getGLProgram(ScribbleShaderKey);
    ASSERT_NE(shared, nullptr);
    EXPECT_EQ(m_scribble->getBrush()->getGLProgram(), shared);
    EXPECT_EQ(other.getBrush()->getGLProgram(), shared);

    RefPtr<Sprite> target = makeTarget(makeTexture(8, 8, patternTexel));
    // Canvas pixel (4, 4) of an 8-high canvas is image row 8 - 1 - 4 = 3.
    const Color4B expected = patternTexel(4, 3);

    // A threshold set through the other painter holds for this one.
    m_scribble->setBrush(faintBrush);
    other.setBrushAlphaTestValue(0.5f);
    RefPtr<RenderTexture> canvas = makeCanvas(8, 8, {30.0f, 30.0f});
    m_scribble->paint(target, canvas, canvas->getPosition());
    EXPECT_TRUE(near(readCanvas(canvas).at(4, 4), kClear));

    // Installing again on a brush that has the program changes nothing.
    m_scribble->setBrushShader();
    // If the second install had reset the shared threshold, the faint stamp would show here.
    m_scribble->paint(target, canvas, canvas->getPosition());
    EXPECT_TRUE(near(readCanvas(canvas).at(4, 4), kClear));

    other.setBrushAlphaTestValue(0.0f);
    m_scribble->paint(target, canvas, canvas->getPosition());
    EXPECT_TRUE(near(readCanvas(canvas).at(4, 4), expected));
}

TEST_F(ScribblePaintTest, PendingGLErrorIsLoggedWhenATargetIsBound) {
    RefPtr<Texture2D> image = makeTexture(8, 8, patternTexel);
    // Errors left by earlier calls are read away first, so that the only one pending below is the
    // one raised on purpose.
    while (glGetError() != GL_NO_ERROR) {
    }
    testsupport::ExpectedGLErrors expectedGLErrors;
    glEnable(0x1234);  // GL_INVALID_ENUM
    engine::ScopedLogCapture log;
    m_scribble->setTargetTexture(image);
    // 0x0500 is the value of GL_INVALID_ENUM, so the line reports the error raised above.
    // Reporting also takes it off GL's list, which is why glGetError finds nothing afterwards.
    EXPECT_TRUE(log.contains("OpenGL error 0x0500 in")) << "no GL error line";
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));

    log.clear();
    // Dropping the texture first makes the next call bind it anew instead of meeting the texture
    // it already has. With no error pending, that binding must stay silent.
    m_scribble->setTargetTexture(nullptr);
    m_scribble->setTargetTexture(image);
    EXPECT_FALSE(log.contains("OpenGL error"));

    // Building a program reports what is pending by the time it is linked.
    glEnable(0x1234);
    log.clear();
    EXPECT_NE(
        m_scribble->loadShader(
            "#version 100\nprecision highp float;\nvoid main() { gl_FragColor = vec4(1.0); }\n",
            "ScribbleErrorProbe"),
        nullptr);
    EXPECT_TRUE(log.contains("OpenGL error 0x0500 in")) << "no GL error line after linking";
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

TEST_F(ScribblePaintTest, BrokenFragmentSourceGivesNoProgramAndIsLogged) {
    testsupport::ExpectedErrors expectedErrors({"failed to compile", "does not compile"});
    engine::ScopedLogCapture log;
    // The undeclared name makes the fragment shader fail to compile. The key must then stay out of
    // the program cache, or a later lookup would hand out a program that cannot draw.
    EXPECT_EQ(m_scribble->loadShader("#version 100\nvoid main() { nonsense; }\n", "BrokenBrush"),
              nullptr);
    EXPECT_FALSE(log.lines().empty());
    EXPECT_EQ(engine::GLProgramCache::getInstance().getGLProgram("BrokenBrush"), nullptr);
}

TEST_F(ScribblePaintTest, RemoveTargetObserverDetachesBothNotifications) {
    RefPtr<RenderTexture> canvas = makeCanvas(8, 8, {30.0f, 30.0f});
    auto& center = engine::NotificationCenter::getInstance();
    // A new canvas listens to both notifications from the start. Without this check, the
    // expectations after the removal would also hold for a canvas that had no observers at all.
    ASSERT_TRUE(center.hasObserver(canvas.get(), "event_come_to_background"));
    ASSERT_TRUE(center.hasObserver(canvas.get(), "event_come_to_foreground"));
    m_scribble->removeTargetObserver(canvas);
    EXPECT_FALSE(center.hasObserver(canvas.get(), "event_come_to_background"));
    EXPECT_FALSE(center.hasObserver(canvas.get(), "event_come_to_foreground"));
}

TEST_F(ScribblePaintTest, SetShaderProgramsReachesEveryDescendant) {
    RefPtr<engine::Node> root(engine::Node::create());
    engine::Node* child = engine::Node::create();
    engine::Node* grandchild = engine::Node::create();
    root->addChild(child);
    child->addChild(grandchild);
    root->addChild(engine::Node::create());
    // The program is in the cache by now because SetUp installed it on the brush.
    engine::GLProgram* shared =
        engine::GLProgramCache::getInstance().getGLProgram(ScribbleShaderKey);

    // The tree has a grandchild and a second child of the root, so a walk that goes only one level
    // deep or stops after the first branch would miss a node.
    setShaderPrograms(root, shared);
    EXPECT_EQ(root->getGLProgram(), shared);
    EXPECT_EQ(child->getGLProgram(), shared);
    EXPECT_EQ(grandchild->getGLProgram(), shared);
    EXPECT_EQ(root->getChildren().back()->getGLProgram(), shared);
}

// The canvas sits in a moved and scaled node, as the model's layers do: the stamp must land
// under the world point on screen, revealing (or clearing) exactly the pixels under the brush.
// The screen is a render texture of world size that the scene is drawn into.
TEST_F(ScribblePaintTest, StampUnderAWorldPointOfAMovedAndScaledCanvas) {
    const int size = 32;
    const Color4B background{0, 0, 0, 255};
    const Color4B fill{0, 200, 0, 255};
    RefPtr<Sprite> target = makeTarget(makeTexture(size, size, patternTexel));

    for (ScribbleBrushType type : {kScribbleBrushPaint, kScribbleBrushErase}) {
        SCOPED_TRACE(type == kScribbleBrushPaint ? "paint" : "erase");
        RefPtr<engine::Node> root(engine::Node::create());
        engine::Node* parent = engine::Node::create();
        parent->setPosition(100.0f, 80.0f);
        parent->setScale(2.0f);
        root->addChild(parent);
        RenderTexture* canvas = RenderTexture::create(size, size);
        canvas->setPosition(40.0f, 30.0f);
        parent->addChild(canvas);
        canvas->getTexture()->setAliasTexParameters();  // one canvas pixel is 2 x 2 on screen
        const engine::Color4F f =
            engine::Color4F::from(type == kScribbleBrushErase ? fill : kClear);
        canvas->clear(f.r, f.g, f.b, f.a);

        // Canvas pixel (10, 20) in the parent's space, then in the world.
        const Vec2 canvasOrigin{40.0f - 16.0f, 30.0f - 16.0f};
        // The canvas's corner is (24, 14) in the parent, which doubles it and adds (100, 80),
        // giving world point (148, 108). The stamp is at (34, 34) in the parent and so at (168,
        // 148) in the world.
        const Vec2 stampWorld = parent->convertToWorldSpace(canvasOrigin + Vec2(10.0f, 20.0f));
        m_scribble->setBrushType(type);
        m_scribble->paint(target, canvas, stampWorld);

        // A 256 x 256 canvas centred at (128, 128) has its corner at the world origin, so world
        // coordinates serve directly as its pixel coordinates. The opaque background is what shows
        // through clear pixels of the painted canvas.
        RefPtr<RenderTexture> screen = makeCanvas(256, 256, {128.0f, 128.0f}, background);
        screen->begin();
        root->visit();
        screen->end();
        const CanvasPixels pixels = readCanvas(screen);

        const Vec2 origin = parent->convertToWorldSpace(canvasOrigin);
        for (int cy = 0; cy < size; ++cy) {
            for (int cx = 0; cx < size; ++cx) {
                // The brush is measured in canvas pixels, so the parent's scale does not shrink or
                // widen it: around (10, 20) it covers columns 8 to 11 and rows 18 to 21, which is
                // 8 x 8 pixels on the screen.
                const bool under = cx >= 8 && cx < 12 && cy >= 18 && cy < 22;
                Color4B expected;
                if (type == kScribbleBrushPaint) {
                    expected = under ? patternTexel(cx, size - 1 - cy) : background;
                } else {
                    expected = under ? background : fill;
                }
                // Each canvas pixel fills a 2 x 2 block on the screen, and the added 1 reads the
                // block's upper right pixel. Canvas pixel (10, 20) is read at (169, 149).
                const Color4B pixel =
                    pixels.at(int(origin.x) + 2 * cx + 1, int(origin.y) + 2 * cy + 1);
                ASSERT_TRUE(near(pixel, expected))
                    << "canvas pixel " << cx << "," << cy << " on screen is "
                    << ::testing::PrintToString(pixel);
            }
        }
    }
}

TEST_F(ScribblePaintTest, PaintWithoutAnyTargetIsLoggedAndDrawsNothing) {
    RefPtr<RenderTexture> canvas = makeCanvas(8, 8, {30.0f, 30.0f}, kMarker);
    testsupport::AssertionRecorder assertions;
    m_scribble->paint(nullptr, canvas, canvas->getPosition());
    // This is the stroke form with both arguments missing. Nine units would make nine stamps with
    // the 4-wide brush, yet the missing canvas is counted once, so the check is made per call and
    // not per stamp.
    m_scribble->paint(nullptr, nullptr, canvas->getPosition(), canvas->getPosition() + Vec2(9, 0));
    EXPECT_EQ(assertions.count("needs a target"), 2);
    EXPECT_EQ(assertions.count("needs a canvas"), 1);
    EXPECT_TRUE(near(readCanvas(canvas).at(4, 4), kMarker));
}
