/*
 * Runs a headless platform through frames, screen reads, a screenshot and a simulated loss of the
 * GL context, and judges the results by quads counted, pixels read back or notifications heard.
 * The fixture opens the platform first, then creates an empty scene and starts it, and the tests
 * add what they need to that scene. World y points up and frame y points down, so a point at world
 * height y is looked up at row kSize - y.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/director/Director.h"
#include "engine/events/NotificationCenter.h"
#include "engine/io/Image.h"
#include "engine/platform/HeadlessTestFixture.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/RenderTexture.h"
#include "engine/scene/Sprite.h"
#include "support/Scratch.h"

namespace engine {
namespace {

class HeadlessPlatformTest : public HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        scene = Scene::create();
        start(scene.get());
    }
    void TearDown() override {
        // The cache is a singleton that outlives the test, so it is emptied while the platform
        // still exists; the base TearDown destroys the platform.
        TextureCache::getInstance().removeAllTextures();
        HeadlessTest::TearDown();
    }

    // Stretches a single texel into a square of size world units, with (x, y) as its lower-left
    // corner because the anchor is (0, 0).
    static RefPtr<Sprite> block(const Color4B& color, float x, float y, float size) {
        RefPtr<Sprite> sprite(Sprite::createWithTexture(makeTexture(1, 1, {color}).get()));
        sprite->setAnchorPoint(Vec2(0, 0));
        sprite->setScale(size);
        sprite->setPosition(x, y);
        return sprite;
    }

    RefPtr<Scene> scene;
};

TEST_F(HeadlessPlatformTest, ScreenIsDrawnOnlyWhenLookedAtUnlessEveryFrameIsAsked) {
    scene->addChild(block(kRed, 0, 0, 8).get());
    Director* director = Director::getInstance();
    platform->step();
    EXPECT_EQ(director->getQuadsLastFrame(), 0);
    platform->requestDraw();
    platform->step();
    EXPECT_EQ(director->getQuadsLastFrame(), 1);
    // A request lasts for one step, so this one draws nothing again.
    platform->step();
    EXPECT_EQ(director->getQuadsLastFrame(), 0);
    platform->setDrawEveryFrame(true);
    platform->step(2);
    // The count covers the last frame alone: two drawn steps still give 1, not 2.
    EXPECT_EQ(director->getQuadsLastFrame(), 1);
    platform->setDrawEveryFrame(false);

    // Reading the screen after undrawn steps draws the current state first.
    Node* moved = scene->getChildren()[0];
    moved->setPosition(32, 32);
    platform->step();
    // The block now covers world 32..40, so world (34, 34), row 30, is red, while its old place
    // near the origin must be black again.
    EXPECT_TRUE(colorNear(pixel(34, kSize - 34), kRed));
    EXPECT_TRUE(colorNear(pixel(2, kSize - 2), kBlack));
}

TEST_F(HeadlessPlatformTest, RenderTexturesDrawnByTheGameDrawEvenWhenTheScreenDoesNot) {
    RefPtr<RenderTexture> canvas(RenderTexture::create(8, 8));
    ASSERT_TRUE(canvas);
    RefPtr<Sprite> paint = block(kBlue, 0, 0, 8);
    scene->schedule(
        [&](float) {
            // Runs inside step(), with no screen draw requested. The captures are references, so
            // canvas and paint must outlive that step.
            canvas->begin();
            paint->visit();
            canvas->end();
        },
        "paint", 0.0f, 0, 0.0f);
    platform->step();
    RefPtr<Image> image = canvas->readImage();
    ASSERT_TRUE(image);
    const uint8_t* p = image->getData();
    EXPECT_EQ((Color4B{p[0], p[1], p[2], p[3]}), kBlue);
}

TEST_F(HeadlessPlatformTest, ScreenshotIsAnUprightPng) {
    scene->addChild(block(kGreen, 0, kSize - 8, 8).get());  // top-left corner
    const std::string path = testsupport::scratchFolder("headless_screenshot") + "/shot.png";
    ASSERT_TRUE(platform->saveScreenshot(path));
    RefPtr<Image> shot(Image::create());
    ASSERT_TRUE(shot->initWithImageFile(path));
    ASSERT_EQ(shot->getWidth(), kSize);
    ASSERT_EQ(shot->getHeight(), kSize);
    auto at = [&](int x, int y) {
        // Four bytes per pixel, row by row: (2, 2) starts at byte (2 * 64 + 2) * 4 = 520.
        const uint8_t* p = shot->getData() + (y * kSize + x) * 4;
        return Color4B{p[0], p[1], p[2], p[3]};
    };
    // An upside-down file would swap these two results.
    EXPECT_TRUE(colorNear(at(2, 2), kGreen));
    EXPECT_TRUE(colorNear(at(2, kSize - 3), kBlack));
}

TEST_F(HeadlessPlatformTest, SpriteAndRenderTextureStillDrawAfterAContextLoss) {
    // A texture loaded from a file through the cache, which reloads it in the new context.
    RefPtr<Image> source(Image::create());
    std::vector<uint8_t> pixels;
    for (int i = 0; i < 16; ++i) {
        pixels.insert(pixels.end(), {255, 0, 0, 255});
    }
    ASSERT_TRUE(source->initWithRawData(pixels.data(), 4, 4));
    const std::string path = testsupport::scratchFolder("headless_context_loss") + "/red.png";
    ASSERT_TRUE(source->saveToFile(path, false));
    Sprite* fromFile = Sprite::create(path);
    ASSERT_EQ(fromFile->getContentSize(), Size(4, 4));
    fromFile->setAnchorPoint(Vec2(0, 0));
    // 4 texels times 4 cover world 0..16, so the probe at (8, 8) hits the middle.
    fromFile->setScale(4.0f);
    scene->addChild(fromFile);

    RefPtr<RenderTexture> canvas(RenderTexture::create(16, 16));
    ASSERT_TRUE(canvas);
    canvas->beginWithClear(0, 0, 1, 1);  // blue
    canvas->end();
    canvas->setPosition(40, 40);  // covers world 32..48
    scene->addChild(canvas.get());

    // Both are checked before the loss too, so a later failure points to the loss itself.
    EXPECT_TRUE(colorNear(pixel(8, kSize - 8), kRed));
    EXPECT_TRUE(colorNear(pixel(40, kSize - 40), kBlue));

    ASSERT_TRUE(platform->simulateContextLoss());
    platform->step();
    EXPECT_TRUE(colorNear(pixel(8, kSize - 8), kRed));
    EXPECT_TRUE(colorNear(pixel(40, kSize - 40), kBlue)) << "the canvas kept its pixels";

    // The re-created canvas takes new drawing.
    canvas->begin();
    // Placed in the canvas's own coordinates, where 16 units from the origin fill it, wherever the
    // canvas stands in the scene.
    block(kGreen, 0, 0, 16)->visit();
    canvas->end();
    platform->step();
    EXPECT_TRUE(colorNear(pixel(40, kSize - 40), kGreen));
}

TEST_F(HeadlessPlatformTest, ContextLossPostsBackgroundThenForeground) {
    std::vector<std::string> heard;
    NotificationCenter& center = NotificationCenter::getInstance();
    // Only its address matters: it is the key that lets one call remove both observers.
    int target = 0;
    center.addObserver(
        &target, [&](Ref*) { heard.push_back("background"); }, "event_come_to_background");
    center.addObserver(
        &target, [&](Ref*) { heard.push_back("foreground"); }, "event_come_to_foreground");
    ASSERT_TRUE(platform->simulateContextLoss());
    // The callbacks write to the local heard, so they must not stay registered after it is gone.
    center.removeAllObservers(&target);
    EXPECT_EQ(heard, (std::vector<std::string>{"background", "foreground"}));
}

}  // namespace
}  // namespace engine
