#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "engine/director/Director.h"
#include "engine/io/Image.h"
#include "engine/platform/HeadlessTestFixture.h"
#include "engine/render/BlendFunc.h"
#include "engine/render/QuadRenderer.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/RenderTexture.h"
#include "engine/scene/Sprite.h"
#include "support/FailureListener.h"
#include "support/Scratch.h"

namespace engine {
namespace {

Color4B imagePixel(const Image* image, int x, int y) {
    const uint8_t* p = image->getData() + (static_cast<size_t>(y) * image->getWidth() + x) * 4;
    return {p[0], p[1], p[2], p[3]};
}

class RenderTextureTest : public HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        scene = Scene::create();
        start(scene.get());
    }

    // A parentless sprite of one colour covering canvas pixels [x, x + w) x [y, y + h).
    static RefPtr<Sprite> block(const Color4B& color, float x, float y, float w, float h) {
        RefPtr<Sprite> sprite(Sprite::createWithTexture(makeTexture(1, 1, {color}).get()));
        sprite->setAnchorPoint(Vec2(0, 0));
        sprite->setScale(w, h);
        sprite->setPosition(x, y);
        return sprite;
    }

    // An 8 x 8 canvas at the frame's top-left, in the running scene.
    RefPtr<RenderTexture> canvasOnScreen() {
        RefPtr<RenderTexture> canvas(RenderTexture::create(8, 8));
        if (canvas) {
            canvas->setPosition(4, kSize - 4);
            scene->addChild(canvas.get());
        }
        return canvas;
    }

    RefPtr<Scene> scene;
};

TEST_F(RenderTextureTest, RoundTripIsUprightAndExact) {
    RefPtr<RenderTexture> canvas(RenderTexture::create(32, 32));
    ASSERT_TRUE(canvas);
    // The quadrant texture at the canvas's top-left (canvas y up: rows 16..32).
    RefPtr<Sprite> quadrants(Sprite::createWithTexture(makeQuadrantTexture().get()));
    quadrants->setAnchorPoint(Vec2(0, 0));
    quadrants->setScale(8.0f);
    quadrants->setPosition(0, 16);
    canvas->beginWithClear(0, 0, 0, 0);
    quadrants->visit();
    canvas->end();

    RefPtr<Image> image = canvas->readImage();
    ASSERT_TRUE(image);
    ASSERT_EQ(image->getWidth(), 32);
    ASSERT_EQ(image->getHeight(), 32);
    // Read back top row first: exactly the texels, and transparent elsewhere.
    EXPECT_EQ(imagePixel(image.get(), 4, 4), kRed);
    EXPECT_EQ(imagePixel(image.get(), 12, 4), kGreen);
    EXPECT_EQ(imagePixel(image.get(), 4, 12), kBlue);
    EXPECT_EQ(imagePixel(image.get(), 12, 12), kWhite);
    EXPECT_EQ(imagePixel(image.get(), 20, 20), (Color4B{0, 0, 0, 0}));

    // The display sprite is centred on the render texture: placed at (16, 48), the canvas
    // covers the frame's top-left 32 x 32 and must look exactly like the read-back image.
    canvas->setPosition(16, kSize - 16);
    scene->addChild(canvas.get());
    platform->step();
    Image* screen = platform->readScreen();
    for (int y = 0; y < 32; y += 3) {
        for (int x = 0; x < 32; x += 3) {
            const Color4B c = imagePixel(image.get(), x, y);
            // Transparent canvas over the black clear colour shows black.
            const Color4B expected = c.a == 0 ? kBlack : c;
            ASSERT_EQ(imagePixel(screen, x, y), expected) << "at " << x << ", " << y;
        }
    }
}

TEST_F(RenderTextureTest, NestedRenderTexturesRestoreTheOuterTarget) {
    RefPtr<RenderTexture> outer(RenderTexture::create(32, 32));
    RefPtr<RenderTexture> inner(RenderTexture::create(8, 8));
    ASSERT_TRUE(outer && inner);
    RefPtr<Sprite> red = block(kRed, 0, 0, 8, 8);
    RefPtr<Sprite> blue = block(kBlue, 24, 24, 8, 8);

    outer->beginWithClear(0, 0, 0, 0);
    red->visit();
    inner->beginWithClear(0, 1, 0, 1);
    inner->end();
    // Back in the outer canvas with its own projection: the blue block lands top-right.
    blue->visit();
    // The inner canvas shown through its display sprite, centred at (16, 16).
    inner->setPosition(16, 16);
    inner->visit();
    outer->end();

    RefPtr<Image> image = outer->readImage();
    ASSERT_TRUE(image);
    EXPECT_EQ(imagePixel(image.get(), 4, 27), kRed);     // bottom-left, image rows top first
    EXPECT_EQ(imagePixel(image.get(), 27, 4), kBlue);    // top-right
    EXPECT_EQ(imagePixel(image.get(), 16, 16), kGreen);  // the inner canvas
    EXPECT_EQ(imagePixel(image.get(), 4, 4), (Color4B{0, 0, 0, 0}));
    RefPtr<Image> innerImage = inner->readImage();
    EXPECT_EQ(imagePixel(innerImage.get(), 0, 0), kGreen);
    EXPECT_EQ(imagePixel(innerImage.get(), 7, 7), kGreen);

    // The screen draws as usual afterwards: viewport and projection were restored.
    scene->addChild(block(kWhite, 0, 0, 4, 4).get());
    platform->step();
    EXPECT_TRUE(colorNear(pixel(1, kSize - 2), kWhite));
    EXPECT_TRUE(colorNear(pixel(8, kSize - 2), kBlack));
}

TEST_F(RenderTextureTest, SpriteOfTheBareTextureShowsTheCanvasUpsideDown) {
    RefPtr<RenderTexture> canvas(RenderTexture::create(16, 16));
    ASSERT_TRUE(canvas);
    canvas->beginWithClear(0, 0, 0, 0);
    block(kRed, 0, 8, 16, 8)->visit();  // top half red
    canvas->end();
    Sprite* plain = Sprite::createWithTexture(canvas->getTexture());
    plain->setAnchorPoint(Vec2(0, 0));
    scene->addChild(plain);
    EXPECT_TRUE(colorNear(pixel(4, kSize - 4), kRed));  // the plain sprite's bottom half
    EXPECT_TRUE(colorNear(pixel(4, kSize - 12), kBlack));
}

TEST_F(RenderTextureTest, DisplaySpriteNodeSpaceRunsTopDown) {
    RefPtr<RenderTexture> canvas(RenderTexture::create(40, 20));
    ASSERT_TRUE(canvas);
    canvas->setPosition(30, 30);
    scene->addChild(canvas.get());
    // World (12, 38) is canvas pixel (2, 18): 2 from the left, 18 up from the bottom.
    const Vec2 local = canvas->getSprite()->convertToNodeSpace(Vec2(12, 38));
    EXPECT_FLOAT_EQ(local.x, 2.0f);
    EXPECT_FLOAT_EQ(20.0f - local.y, 18.0f);
}

TEST_F(RenderTextureTest, SavesAPngThatReadsBackTheSame) {
    RefPtr<RenderTexture> canvas(RenderTexture::create(8, 8));
    ASSERT_TRUE(canvas);
    canvas->beginWithClear(0, 0, 0, 0);
    block(kGreen, 0, 4, 8, 4)->visit();
    canvas->end();
    const std::string path = testsupport::scratchFolder("render_texture_save") + "/canvas.png";
    ASSERT_TRUE(canvas->saveToFile(path, false));
    RefPtr<Image> loaded(Image::create());
    ASSERT_TRUE(loaded->initWithImageFile(path));
    EXPECT_EQ(imagePixel(loaded.get(), 3, 1), kGreen);
    EXPECT_EQ(imagePixel(loaded.get(), 3, 6).a, 0);
}

// What the canvas holds after each step, and whether the screen then draws it: a canvas that
// holds nothing costs no draw call, and showing or skipping it looks the same.
// A canvas on screen is sampled through a plain copy of its pixels (llvmpipe stalls on sampling
// what it rendered into); every change reaches the screen, and while the canvas is being drawn
// into it is sampled as itself.
TEST_F(RenderTextureTest, ScreenFollowsEveryChangeOfACopiedCanvas) {
    RefPtr<RenderTexture> canvas = canvasOnScreen();
    ASSERT_TRUE(canvas);
    Texture2D* texture = canvas->getTexture();
    const auto screenAt = [&](int x, int y) { return imagePixel(platform->readScreen(), x, y); };
    struct Change {
        const char* name;
        std::function<void()> apply;
        Color4B left;   // frame pixel (1, 1)
        Color4B right;  // frame pixel (6, 1)
    };
    const Change changes[] = {
        {"painted red",
         [&] {
             canvas->begin();
             block(kRed, 0, 0, 8, 8)->visit();
             canvas->end();
         },
         kRed, kRed},
        {"blue over its right half",
         [&] {
             canvas->begin();
             block(kBlue, 4, 0, 4, 8)->visit();
             canvas->end();
         },
         kRed, kBlue},
        {"cleared to green", [&] { canvas->clear(0, 1, 0, 1); }, kGreen, kGreen},
        {"drawn into without a change of pixels",
         [&] {
             canvas->begin();
             canvas->end();
         },
         kGreen, kGreen},
    };
    for (const Change& change : changes) {
        SCOPED_TRACE(change.name);
        change.apply();
        platform->step();
        EXPECT_EQ(screenAt(1, 1), change.left);
        EXPECT_EQ(screenAt(6, 1), change.right);
        EXPECT_NE(texture->getNameForSampling(), texture->getName()) << "sampled as itself";
    }

    // Drawn while it is being drawn into: itself, whatever it holds by then.
    RefPtr<RenderTexture> other(RenderTexture::create(8, 8));
    canvas->begin();
    block(kWhite, 0, 0, 8, 8)->visit();
    QuadRenderer::getInstance().flush();
    EXPECT_EQ(texture->getNameForSampling(), texture->getName());
    canvas->end();
    other->begin();
    canvas->setPosition(4, 4);
    canvas->visit();
    other->end();
    EXPECT_EQ(imagePixel(other->readImage().get(), 4, 4), kWhite);
}

// A canvas left unchanged on screen keeps its plain copy alone (one texture, not two); drawing
// into it, clearing it and reading it back all work on the pixels it had, and the screen shows
// each change as before.
TEST_F(RenderTextureTest, AnIdleCanvasKeepsOneTextureAndItsPixels) {
    RefPtr<RenderTexture> canvas = canvasOnScreen();
    ASSERT_TRUE(canvas);
    Texture2D* texture = canvas->getTexture();
    const size_t bytes = texture->getMemoryBytes();
    const auto screenAt = [&](int x, int y) { return imagePixel(platform->readScreen(), x, y); };
    // Drawn every frame until the canvas lets go of its drawn texture.
    const auto idle = [&] {
        for (unsigned long i = 0; i <= Texture2D::kIdleFramesBeforeDetach; ++i) {
            platform->requestDraw();
            platform->step();
        }
    };
    canvas->begin();
    block(kRed, 0, 0, 8, 8)->visit();
    canvas->end();
    platform->requestDraw();
    platform->step();
    ASSERT_FALSE(texture->isTargetDetached());
    const size_t withCopy = Texture2D::getLiveBytes();
    idle();
    ASSERT_TRUE(texture->isTargetDetached());
    EXPECT_EQ(Texture2D::getLiveBytes(), withCopy - bytes);
    EXPECT_EQ(texture->getNameForSampling(), texture->getName());
    EXPECT_EQ(screenAt(1, 1), kRed);
    EXPECT_EQ(imagePixel(canvas->readImage().get(), 6, 1), kRed);

    // Drawn into again: the blue lands on the red it had.
    idle();
    canvas->begin();
    block(kBlue, 4, 0, 4, 8)->visit();
    canvas->end();
    EXPECT_FALSE(texture->isTargetDetached());
    platform->requestDraw();
    platform->step();
    EXPECT_EQ(screenAt(1, 1), kRed);
    EXPECT_EQ(screenAt(6, 1), kBlue);
    idle();
    ASSERT_TRUE(texture->isTargetDetached());
    RefPtr<Image> image = canvas->readImage();
    EXPECT_EQ(imagePixel(image.get(), 1, 1), kRed);
    EXPECT_EQ(imagePixel(image.get(), 6, 1), kBlue);

    // Cleared while idle, and kept over the app's going away and a lost context.
    idle();
    canvas->clear(0, 1, 0, 1);
    platform->requestDraw();
    platform->step();
    EXPECT_EQ(screenAt(6, 1), kGreen);
    idle();
    ASSERT_TRUE(texture->isTargetDetached());
    ASSERT_TRUE(platform->simulateContextLoss());
    platform->requestDraw();
    platform->step();
    EXPECT_EQ(imagePixel(platform->readScreen(), 1, 1), kGreen);
    EXPECT_EQ(imagePixel(canvas->readImage().get(), 6, 1), kGreen);
}

// An idle screen draws nothing, so nothing samples its canvases: they let go of their drawn
// texture all the same, after the same number of steps.
TEST_F(RenderTextureTest, ACanvasLetsGoOfItsDrawnTextureWhileNoFrameIsDrawn) {
    RefPtr<RenderTexture> canvas = canvasOnScreen();
    ASSERT_TRUE(canvas);
    Texture2D* texture = canvas->getTexture();
    canvas->begin();
    block(kRed, 0, 0, 8, 8)->visit();
    canvas->end();
    platform->requestDraw();
    platform->step();
    const size_t withCopy = Texture2D::getLiveBytes();

    platform->setDrawEveryFrame(false);
    platform->step();
    EXPECT_FALSE(texture->isTargetDetached());
    for (unsigned long i = 1; i < Texture2D::kIdleFramesBeforeDetach; ++i) {
        platform->step();
        ASSERT_FALSE(Director::getInstance()->didDrawLastFrame());
    }
    ASSERT_TRUE(texture->isTargetDetached());
    EXPECT_EQ(Texture2D::getLiveBytes(), withCopy - texture->getMemoryBytes());
    platform->requestDraw();
    platform->step();
    EXPECT_EQ(imagePixel(platform->readScreen(), 1, 1), kRed);
}

// A picture drawn band by band is the picture drawn at once, pixel for pixel: a magnified,
// filtered sprite at a fractional place across band edges, a last band cut short, and a
// nested canvas that is drawn only where it was drawn into.
TEST_F(RenderTextureTest, APictureDrawnInBandsIsThePictureDrawnAtOnce) {
    constexpr int kWide = 40, kHigh = 101;
    RefPtr<Node> picture(Node::create());
    RefPtr<Sprite> ramp(Sprite::createWithTexture(makeQuadrantTexture().get()));
    ramp->setAnchorPoint(Vec2(0, 0));
    ramp->setScale(9.37f, 21.61f);
    ramp->setPosition(1.3f, 7.45f);
    picture->addChild(ramp.get());
    RefPtr<RenderTexture> drawing(RenderTexture::create(kWide, kHigh));
    ASSERT_TRUE(drawing);
    drawing->setPosition(kWide / 2.0f, kHigh / 2.0f);
    drawing->begin();
    block(Color4B{0, 0, 200, 200}, 5, 20, 30, 9)->visit();
    block(kGreen, 12.5f, 70.25f, 3, 3)->visit();
    drawing->end();
    picture->addChild(drawing.get());

    RefPtr<RenderTexture> whole(RenderTexture::create(kWide, kHigh));
    ASSERT_TRUE(whole);
    whole->beginWithClear(0, 0, 0, 0);
    picture->visit();
    whole->end();
    RefPtr<Image> expected = whole->readImage();
    ASSERT_TRUE(expected);

    for (const int bandRows : {25, 34, 101, 150}) {
        SCOPED_TRACE(bandRows);
        RefPtr<RenderTexture> band(RenderTexture::create(kWide, bandRows));
        ASSERT_TRUE(band);
        RefPtr<Image> image = band->drawInBands(picture.get(), kHigh);
        ASSERT_TRUE(image);
        ASSERT_EQ(image->getWidth(), kWide);
        ASSERT_EQ(image->getHeight(), kHigh);
        EXPECT_TRUE(std::equal(image->getData(), image->getData() + image->getDataLength(),
                               expected->getData()));
    }
    testsupport::ExpectedErrors errors({"cannot draw a picture 0 pixels high in bands",
                                        "cannot draw a picture 101 pixels high in bands"});
    RefPtr<RenderTexture> band(RenderTexture::create(kWide, 25));
    EXPECT_FALSE(band->drawInBands(picture.get(), 0));
    EXPECT_FALSE(band->drawInBands(nullptr, kHigh));
}

TEST_F(RenderTextureTest, OnlyACanvasThatMayHoldSomethingIsDrawn) {
    RefPtr<RenderTexture> canvas(RenderTexture::create(16, 16));
    ASSERT_TRUE(canvas);
    canvas->setPosition(8, kSize - 8);
    scene->addChild(canvas.get());
    RefPtr<Sprite> red = block(kRed, 0, 0, 16, 16);
    struct Step {
        const char* name;
        std::function<void()> run;
        bool holds;
        Color4B shows;
    };
    const std::vector<Step> steps = {
        {"new", [] {}, false, kBlack},
        {"begun and ended with nothing drawn", [&] { canvas->begin(), canvas->end(); }, false,
         kBlack},
        {"drawn into", [&] { canvas->begin(), red->visit(), canvas->end(); }, true, kRed},
        {"cleared to transparent", [&] { canvas->clear(0, 0, 0, 0); }, false, kBlack},
        {"cleared to a colour", [&] { canvas->clear(0, 0, 1, 1); }, true, kBlue},
        {"drawn into, then cleared in the same pass",
         [&] { canvas->begin(), red->visit(), canvas->clear(0, 0, 0, 0), canvas->end(); }, false,
         kBlack},
        {"cleared, then drawn into",
         [&] { canvas->beginWithClear(0, 0, 0, 0), red->visit(), canvas->end(); }, true, kRed},
    };
    Director* director = Director::getInstance();
    for (const Step& step : steps) {
        step.run();
        EXPECT_EQ(canvas->holdsSomething(), step.holds) << step.name;
        platform->requestDraw();
        platform->step();
        EXPECT_TRUE(colorNear(pixel(8, 8), step.shows)) << step.name;
        // Counted on a frame of its own: drawing into the canvas counted towards the one before.
        platform->requestDraw();
        platform->step();
        EXPECT_EQ(director->getDrawCallsLastFrame(), step.holds ? 1 : 0) << step.name;
    }

    // With culling off (as the benchmarks measure) the empty canvas draws as before.
    canvas->clear(0, 0, 0, 0);
    QuadRenderer::getInstance().setCullingEnabled(false);
    platform->requestDraw();
    platform->step();
    QuadRenderer::getInstance().setCullingEnabled(true);
    EXPECT_EQ(director->getDrawCallsLastFrame(), 1);
}

// A canvas is drawn only where it was drawn into (its texture's visible rect, grown by a texel
// for filtering), and the frame must come out exactly as when the whole canvas is drawn, which
// is what the engine draws with culling off. The visible rect follows draws, clears and a new
// context; draws into a canvas nested inside count for that canvas alone.
TEST_F(RenderTextureTest, ACanvasIsDrawnOnlyWhereItWasDrawnInto) {
    // Colours underneath, so that a wrongly blended pixel would show.
    addRampBackground(scene, kSize);

    RefPtr<RenderTexture> canvas(RenderTexture::create(40, 30));
    ASSERT_TRUE(canvas);
    Texture2D* texture = canvas->getTexture();
    EXPECT_EQ(texture->getVisibleRect(), Rect::ZERO) << "a new canvas";
    // A soft stroke off the pixel grid, and a block drawn into another canvas in between.
    RefPtr<Sprite> stroke = block(Color4B{120, 60, 30, 160}, 9.4f, 6.7f, 7.3f, 4.2f);
    RefPtr<RenderTexture> inner(RenderTexture::create(40, 30));
    canvas->beginWithClear(0, 0, 0, 0);
    stroke->visit();
    inner->begin();
    block(kWhite, 0, 0, 40, 30)->visit();
    inner->end();
    canvas->end();
    EXPECT_EQ(texture->getVisibleRect(), Rect(8, 5, 10, 7));
    EXPECT_EQ(inner->getTexture()->getVisibleRect(), Rect(0, 0, 40, 30));

    struct Placement {
        const char* name;
        float scale;
        float rotation;
        bool flipX;
    };
    const Placement placements[] = {
        {"one texel per pixel", 1, 0, false},
        {"magnified off the pixel grid", 1.37f, 0, false},
        {"magnified three times", 3.3f, 0, false},
        {"minified", 0.63f, 0, false},
        {"rotated and flipped", 1.2f, 27, true},
    };
    scene->addChild(canvas.get());
    for (const Placement& p : placements) {
        SCOPED_TRACE(p.name);
        canvas->setPosition(40.6f, 40.3f);
        canvas->setScale(p.scale);
        canvas->setRotation(p.rotation);
        canvas->getSprite()->setFlippedX(p.flipX);
        std::vector<CapturedBatch> batches;
        const std::vector<uint8_t> part = frameWithCulling(true, &batches);
        const std::vector<uint8_t> whole = frameWithCulling(false);
        EXPECT_EQ(part, whole);
        bool scissored = false;
        for (const CapturedBatch& batch : batches) {
            scissored = scissored || batch.scissored;
        }
        EXPECT_TRUE(scissored) << "the whole canvas was drawn";
    }

    struct Change {
        const char* name;
        std::function<void()> apply;
        Rect visible;
    };
    RefPtr<Image> kept;
    const Change changes[] = {
        {"drawn into again elsewhere",
         [&] {
             canvas->begin();
             block(kRed, 30, 20, 2, 2)->visit();
             canvas->end();
         },
         Rect(8, 5, 25, 18)},
        {"cleared to a colour", [&] { canvas->clear(0, 0, 1, 1); }, Rect(0, 0, 40, 30)},
        {"cleared to transparent", [&] { canvas->clear(0, 0, 0, 0); }, Rect::ZERO},
        {"drawn over its edge",
         [&] {
             canvas->begin();
             block(kRed, -5, 25, 8, 9)->visit();
             canvas->end();
             kept = canvas->readImage();
         },
         Rect(0, 24, 4, 6)},
        {"made again after a context loss", [&] { canvas->recreate(); }, Rect::ZERO},
        // The red block kept over the loss: its texels grown by one, and once more by the
        // canvas as for anything drawn.
        {"its pixels put back", [&] { canvas->restoreFromImage(kept.get()); }, Rect(0, 23, 5, 7)},
    };
    for (const Change& change : changes) {
        change.apply();
        EXPECT_EQ(texture->getVisibleRect(), change.visible) << change.name;
    }
}

// A canvas costs its texture only once something needs its pixels: the man's painted layers
// and the drawing canvas are mostly never touched.
TEST_F(RenderTextureTest, TheFrameBufferIsMadeOnlyWhenItsPixelsAreNeeded) {
    struct FirstUse {
        const char* name;
        std::function<void(RenderTexture*)> run;
        bool made;
    };
    const std::vector<FirstUse> uses = {
        {"nothing", [](RenderTexture*) {}, false},
        {"a clear to transparent", [](RenderTexture* c) { c->clear(0, 0, 0, 0); }, false},
        {"shown with culling on",
         [&](RenderTexture* c) {
             scene->addChild(c);
             platform->requestDraw();
             platform->step();
             c->removeFromParent();
         },
         false},
        {"re-created after a context loss", [](RenderTexture* c) { c->recreate(); }, false},
        {"read back", [](RenderTexture* c) { c->readImage(); }, false},
        {"begun and ended", [](RenderTexture* c) { c->begin(), c->end(); }, true},
        {"a clear to a colour", [](RenderTexture* c) { c->clear(0, 0, 1, 1); }, true},
        {"its texture asked for", [](RenderTexture* c) { c->getTexture(); }, true},
        {"shown with culling off",
         [&](RenderTexture* c) {
             scene->addChild(c);
             QuadRenderer::getInstance().setCullingEnabled(false);
             platform->requestDraw();
             platform->step();
             QuadRenderer::getInstance().setCullingEnabled(true);
             c->removeFromParent();
         },
         true},
    };
    for (const FirstUse& use : uses) {
        RefPtr<RenderTexture> canvas(RenderTexture::create(6, 4));
        ASSERT_TRUE(canvas);
        // Laid out at its size from the start, so that points map the same either way.
        EXPECT_EQ(canvas->getSprite()->getContentSize(), Size(6, 4)) << use.name;
        use.run(canvas.get());
        EXPECT_EQ(canvas->hasCanvas(), use.made) << use.name;
        RefPtr<Image> image = canvas->readImage();
        ASSERT_TRUE(image) << use.name;
        ASSERT_EQ(image->getWidth(), 6);
        ASSERT_EQ(image->getHeight(), 4);
        const Color4B expected = use.name == std::string("a clear to a colour")
                                     ? Color4B{0, 0, 255, 255}
                                     : Color4B{0, 0, 0, 0};
        EXPECT_EQ(imagePixel(image.get(), 5, 3), expected) << use.name;
    }
}

}  // namespace
}  // namespace engine
