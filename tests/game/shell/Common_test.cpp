/*
 * Checks the shared Common object's picture capture and BackLayer's background scaling, both on a
 * real render platform. Capture draws a node into a canvas and hands back a sprite, which the
 * tests judge by texture size, by pixels read from the screen and by reference counts. The
 * background test runs on a tall phone screen and compares the scaled picture's position and box
 * with worked values.
 */
#include <gtest/gtest.h>

#include "Classes/Base/BackLayer.h"
#include "Classes/Base/Common.h"
#include "Classes/Base/KwVisibleRect.h"
#include "ShellFixture.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Scene.h"

namespace {

class CommonTest : public shelltest::GLSceneTest {};

TEST_F(CommonTest, SharedInstanceStartsEmptyAndStaysTheSame) {
    Common* common = Common::shareCommon();
    EXPECT_EQ(Common::shareCommon(), common);
    // Other tests may have captured; a fresh one shows the starting state.
    engine::RefPtr<Common> fresh = Common::create();
    EXPECT_EQ(fresh->captureSprite, nullptr);
    EXPECT_EQ(fresh->selectedModel, 0);
    EXPECT_FALSE(fresh->menuMusicPlaying);
}

TEST_F(CommonTest, CaptureTruncatesTheBoundingBoxAndShowsThePictureUpright) {
    // Red over the bottom half only: a missing flip puts it at the top.
    engine::RefPtr<engine::Node> node = engine::Node::create();
    // Fractional sizes tell truncation from rounding: 767.6 by 1023.9 must give 767 by 1023, where
    // rounding would give 768 by 1024.
    node->setContentSize(engine::Size(767.6f, 1023.9f));
    engine::LayerColor* red = engine::LayerColor::create({255, 0, 0, 255}, 767.6f, 512.0f);
    node->addChild(red);

    engine::RefPtr<Common> common = Common::create();
    engine::Sprite* sprite = common->capture(node.get());
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->getTexture()->getPixelsWide(), 767);
    EXPECT_EQ(sprite->getTexture()->getPixelsHigh(), 1023);
    // The sprite comes back without a parent, so the caller can add it to a scene.
    EXPECT_EQ(sprite->getParent(), nullptr);
    EXPECT_EQ(common->captureSprite.get(), sprite);

    engine::Scene* scene = engine::Scene::create();
    sprite->setPosition(384, 512);
    scene->addChild(sprite);
    engine::Director::getInstance()->runWithScene(scene);
    s_platform->step(1);
    // Rows count down from the top of the screen, so y 900 lies in the lower half, while node
    // positions count up from the bottom.
    const engine::Color4B bottom = s_platform->readPixel(384, 900);
    const engine::Color4B top = s_platform->readPixel(384, 100);
    EXPECT_EQ(bottom.r, 255);
    EXPECT_EQ(bottom.g, 0);
    EXPECT_EQ(top.r, 0);
}

TEST_F(CommonTest, SecondCaptureReleasesTheFirst) {
    engine::RefPtr<engine::Node> node = engine::Node::create();
    node->setContentSize(engine::Size(16, 16));
    engine::RefPtr<Common> common = Common::create();
    engine::RefPtr<engine::Sprite> first = common->capture(node.get());
    // Emptying the pool drops pending autorelease references, leaving only lasting owners in the
    // counts.
    engine::AutoreleasePool::current().clear();
    EXPECT_EQ(first->getReferenceCount(), 3u);  // ours, captureSprite and its kept canvas
    engine::RefPtr<engine::RenderTexture> firstCanvas = common->captureCanvas;
    engine::Sprite* second = common->capture(node.get());
    engine::AutoreleasePool::current().clear();
    EXPECT_EQ(firstCanvas->getReferenceCount(), 1u);
    // The old canvas still owns the first sprite, so that sprite's count falls from 2 to 1 only
    // once this last canvas reference goes.
    firstCanvas = nullptr;
    EXPECT_EQ(first->getReferenceCount(), 1u);
    EXPECT_EQ(common->captureSprite.get(), second);
    EXPECT_EQ(second->getReferenceCount(), 2u);  // captureSprite and its kept canvas
}

class TestBackLayer : public BackLayer {
public:
    // The returned layer is owned only by the autorelease pool, so a caller must retain it to keep
    // it.
    static TestBackLayer* create() {
        auto* layer = new TestBackLayer();
        layer->init();
        layer->autorelease();
        return layer;
    }
};

class PhoneBackLayerTest : public shelltest::GLSceneTest {
public:
    // Runs once before the suite's tests, so the platform already has the phone size when they
    // start.
    static void SetUpTestSuite() { makePlatform(1080, 1920); }
};

// Fitting the width gives 1080 / 768 = 1.40625, so the height is 1920 / 1.40625 = 1365.33 units.
// That is 4/3 of 1024, hence the scale, and the same factor widens 768 to 1024. Half of each
// scaled side gives the position (512, 682.67), which puts the box's corner at the origin.
TEST_F(PhoneBackLayerTest, BackgroundCoversThePhoneScreen) {
    KwVisibleRect::setupVisibleRect(engine::Size(1080, 1920), engine::Size(768, 1024));
    engine::RefPtr<TestBackLayer> layer = TestBackLayer::create();
    layer->initLoadBg("bg_ipad.png");
    engine::Node* background = layer->getChildByTag(0);
    ASSERT_NE(background, nullptr);
    // A negative order draws the background behind siblings left at the default order of 0.
    EXPECT_EQ(background->getLocalZOrder(), -1);
    EXPECT_FLOAT_EQ(background->getScale(), 1.3333334f);
    EXPECT_FLOAT_EQ(background->getPositionX(), 512.0f);
    EXPECT_NEAR(background->getPositionY(), 682.67f, 0.01f);
    const engine::Rect box = background->getBoundingBox();
    EXPECT_NEAR(box.origin.x, 0.0f, 0.01f);
    EXPECT_NEAR(box.origin.y, 0.0f, 0.01f);
    EXPECT_NEAR(box.size.width, 1024.0f, 0.01f);
    EXPECT_NEAR(box.size.height, 1365.33f, 0.01f);
}

}  // namespace
