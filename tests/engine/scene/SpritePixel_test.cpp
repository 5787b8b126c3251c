#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "engine/base/Log.h"
#include "engine/platform/HeadlessTestFixture.h"
#include "engine/render/BlendFunc.h"
#include "engine/render/SpriteFrame.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Sprite.h"
#include "support/FailureListener.h"

namespace engine {
namespace {

class SpritePixelTest : public HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        scene = Scene::create();
        start(scene.get());
    }

    // A 16 x 16 sprite of the quadrant texture in the frame's top-left corner.
    Sprite* addCornerSprite() {
        Sprite* sprite = Sprite::createWithTexture(makeQuadrantTexture().get());
        sprite->setAnchorPoint(Vec2(0, 0));
        sprite->setScale(8.0f);
        sprite->setPosition(0, kSize - 16);
        scene->addChild(sprite);
        return sprite;
    }

    RefPtr<Scene> scene;
};

// Probes at the centres of the four 8 x 8 quadrants, frame coordinates (top-left origin).
struct FlipCase {
    bool flipX;
    bool flipY;
    Color4B topLeft, topRight, bottomLeft, bottomRight;
};

TEST_F(SpritePixelTest, QuadrantsLandUprightInTheCornerAndFlipsMirrorThem) {
    const FlipCase cases[] = {
        {false, false, kRed, kGreen, kBlue, kWhite},
        {true, false, kGreen, kRed, kWhite, kBlue},
        {false, true, kBlue, kWhite, kRed, kGreen},
        {true, true, kWhite, kBlue, kGreen, kRed},
    };
    Sprite* sprite = addCornerSprite();
    for (const FlipCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "flipX " << c.flipX << " flipY " << c.flipY);
        sprite->setFlippedX(c.flipX);
        sprite->setFlippedY(c.flipY);
        platform->requestDraw();
        platform->step();
        EXPECT_TRUE(colorNear(pixel(4, 4), c.topLeft));
        EXPECT_TRUE(colorNear(pixel(12, 4), c.topRight));
        EXPECT_TRUE(colorNear(pixel(4, 12), c.bottomLeft));
        EXPECT_TRUE(colorNear(pixel(12, 12), c.bottomRight));
        // Nothing outside the sprite's 16 x 16 corner.
        EXPECT_TRUE(colorNear(pixel(20, 4), kBlack));
        EXPECT_TRUE(colorNear(pixel(4, 20), kBlack));
    }
}

TEST_F(SpritePixelTest, TintAndOpacityArePremultipliedIntoTheQuad) {
    Sprite* sprite = Sprite::createWithTexture(makeTexture(1, 1, {kWhite}).get());
    sprite->setAnchorPoint(Vec2(0, 0));
    sprite->setScale(16.0f);
    scene->addChild(sprite);
    sprite->setColor(Color3B{255, 128, 0});
    sprite->setOpacity(128);
    // Over opaque black with (ONE, ONE_MINUS_SRC_ALPHA): the premultiplied tint itself.
    EXPECT_TRUE(colorNear(pixel(8, kSize - 8), Color4B{128, 64, 0, 255}));
    sprite->setOpacity(0);
    platform->step();
    EXPECT_TRUE(colorNear(pixel(8, kSize - 8), kBlack));
}

// Guards the rounding of the premultiplied vertex colour: each channel times the opacity over
// 255 is rounded to nearest, so 3 and 1 at opacity 128 (1.51 and 0.50) give 2 and 1, where
// truncation gives 1 and 0. Over opaque black the pixel is that colour exactly.
TEST_F(SpritePixelTest, OpacityRoundsThePremultipliedColourToNearest) {
    Sprite* sprite = Sprite::createWithTexture(makeTexture(1, 1, {kWhite}).get());
    sprite->setAnchorPoint(Vec2(0, 0));
    sprite->setScale(16.0f);
    scene->addChild(sprite);
    const struct {
        Color3B colour;
        uint8_t opacity;
        Color4B expected;
    } cases[] = {
        {{3, 1, 255}, 128, {2, 1, 128, 255}},
        {{200, 100, 50}, 77, {60, 30, 15, 255}},
        {{255, 254, 1}, 254, {254, 253, 1, 255}},
    };
    for (const auto& c : cases) {
        sprite->setColor(c.colour);
        sprite->setOpacity(c.opacity);
        platform->requestDraw();
        platform->step();
        const Color4B p = pixel(8, kSize - 8);
        EXPECT_EQ((std::array<int, 4>{p.r, p.g, p.b, p.a}),
                  (std::array<int, 4>{c.expected.r, c.expected.g, c.expected.b, c.expected.a}))
            << int(c.opacity);
    }
}

float blendFactor(GLenum factor, float srcAlpha) {
    switch (factor) {
        case GL_ONE:
            return 1.0f;
        case GL_ZERO:
            return 0.0f;
        case GL_SRC_ALPHA:
            return srcAlpha;
        case GL_ONE_MINUS_SRC_ALPHA:
            return 1.0f - srcAlpha;
    }
    ADD_FAILURE() << "factor without an oracle: " << factor;
    return 0.0f;
}

// What GL's blender should produce: src * S + dst * D per channel, clamped.
Color4B blendOracle(const Color4B& src, const Color4B& dst, const BlendFunc& blend) {
    const float sa = src.a / 255.0f;
    const float s = blendFactor(blend.src, sa);
    const float d = blendFactor(blend.dst, sa);
    auto channel = [&](uint8_t a, uint8_t b) {
        return static_cast<uint8_t>(std::lround(std::clamp(a * s + b * d, 0.0f, 255.0f)));
    };
    return {channel(src.r, dst.r), channel(src.g, dst.g), channel(src.b, dst.b),
            channel(src.a, dst.a)};
}

TEST_F(SpritePixelTest, EachBlendFunctionCombinesWithWhatIsBelow) {
    const struct {
        const char* name;
        BlendFunc blend;
    } cases[] = {
        {"premultiplied", BlendFunc::ALPHA_PREMULTIPLIED},
        {"non-premultiplied", BlendFunc::ALPHA_NON_PREMULTIPLIED},
        {"additive", BlendFunc::ADDITIVE},
        {"disable", BlendFunc::DISABLE},
    };
    const Color4B background{0, 64, 200, 255};
    scene->addChild(LayerColor::create(background, 32, 32));
    // Premultiplied half-transparent orange texel.
    const Color4B texel{128, 64, 0, 128};
    Sprite* sprite = Sprite::createWithTexture(makeTexture(1, 1, {texel}).get());
    sprite->setAnchorPoint(Vec2(0, 0));
    sprite->setScale(16.0f);
    scene->addChild(sprite);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        sprite->setBlendFunc(c.blend);
        platform->step();
        EXPECT_TRUE(colorNear(pixel(8, kSize - 8), blendOracle(texel, background, c.blend)));
        // Outside the sprite but on the layer: the layer alone.
        EXPECT_TRUE(colorNear(pixel(24, kSize - 24), background));
    }
}

TEST_F(SpritePixelTest, ZOrderThenArrivalDecideOverlap) {
    auto square = [&](const Color4B& color, float x, int z) {
        Sprite* sprite = Sprite::createWithTexture(makeTexture(1, 1, {color}).get());
        sprite->setAnchorPoint(Vec2(0, 0));
        sprite->setScale(20.0f);
        sprite->setPosition(x, 0);
        scene->addChild(sprite, z);
        return sprite;
    };
    // Red and blue share z 1, green is below at z 0 though added between them.
    square(kRed, 0, 1);
    Sprite* green = square(kGreen, 10, 0);
    square(kBlue, 20, 1);
    const int row = kSize - 10;
    EXPECT_TRUE(colorNear(pixel(5, row), kRed));
    EXPECT_TRUE(colorNear(pixel(15, row), kRed));   // red over green: higher z
    EXPECT_TRUE(colorNear(pixel(25, row), kBlue));  // blue over green: higher z
    EXPECT_TRUE(colorNear(pixel(35, row), kBlue));
    // Raising green above both puts it on top where it overlaps them.
    green->setLocalZOrder(2);
    platform->step();
    EXPECT_TRUE(colorNear(pixel(15, row), kGreen));
    EXPECT_TRUE(colorNear(pixel(25, row), kGreen));
    EXPECT_TRUE(colorNear(pixel(5, row), kRed));
}

TEST_F(SpritePixelTest, EqualZOrderDrawsLaterArrivalsOnTop) {
    for (const Color4B& color : {kRed, kGreen, kBlue}) {
        Sprite* sprite = Sprite::createWithTexture(makeTexture(1, 1, {color}).get());
        sprite->setScale(8.0f);
        sprite->setPosition(32, 32);
        scene->addChild(sprite);
    }
    EXPECT_TRUE(colorNear(pixel(32, 32), kBlue));
}

TEST_F(SpritePixelTest, NegativeZChildrenDrawBelowTheirParent) {
    Sprite* parent = Sprite::createWithTexture(makeTexture(1, 1, {kRed}).get());
    parent->setAnchorPoint(Vec2(0, 0));
    parent->setScale(16.0f);
    scene->addChild(parent);
    // The child lives in the parent's texel space: one texel = 16 pixels on screen.
    Sprite* below = Sprite::createWithTexture(makeTexture(1, 1, {kGreen}).get());
    below->setAnchorPoint(Vec2(0, 0));
    below->setScale(2.0f);
    parent->addChild(below, -1);
    Sprite* above = Sprite::createWithTexture(makeTexture(1, 1, {kBlue}).get());
    above->setAnchorPoint(Vec2(0, 0));
    above->setScale(0.5f);
    parent->addChild(above, 1);
    EXPECT_TRUE(colorNear(pixel(12, kSize - 12), kRed));    // parent over the z -1 child
    EXPECT_TRUE(colorNear(pixel(4, kSize - 4), kBlue));     // z 1 child over the parent
    EXPECT_TRUE(colorNear(pixel(24, kSize - 24), kGreen));  // z -1 child beyond the parent
}

TEST_F(SpritePixelTest, TrimmedFrameSitsAtItsOffsetInsideTheUntrimmedSize) {
    // A 4 x 4 red texture used as a 2 x 2 frame trimmed from an 8 x 8 image, offset (+2, +2)
    // (y up): its centre lies 2 points right of and above the untrimmed centre.
    RefPtr<Texture2D> texture = makeTexture(4, 4, std::vector<Color4B>(16, kRed));
    SpriteFrame* frame =
        SpriteFrame::create(texture.get(), Rect(0, 0, 2, 2), false, Vec2(2, 2), Size(8, 8));
    Sprite* sprite = Sprite::createWithSpriteFrame(frame);
    EXPECT_EQ(sprite->getContentSize(), Size(8, 8));
    sprite->setAnchorPoint(Vec2(0, 0));
    sprite->setScale(4.0f);  // 32 x 32 on screen, the frame at untrimmed (5..7, 5..7) x 4
    scene->addChild(sprite);
    EXPECT_TRUE(colorNear(pixel(24, kSize - 24), kRed));
    EXPECT_TRUE(colorNear(pixel(16, kSize - 16), kBlack));
    EXPECT_TRUE(sprite->isFrameDisplayed(frame));
}

TEST_F(SpritePixelTest, MissingFileGivesAnEmptySpriteAndALogLineNamingIt) {
    testsupport::ExpectedErrors expectedErrors({"File not found"});
    ScopedLogCapture capture;
    Sprite* sprite = Sprite::create("no-such-image.png");
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->getContentSize(), Size::ZERO);
    EXPECT_EQ(capture.count("no-such-image.png"), 1);
    EXPECT_EQ(capture.lines().size(), 1u);
    scene->addChild(sprite);
    platform->step();  // draws nothing, does not crash
    EXPECT_TRUE(colorNear(pixel(32, 32), kBlack));
}

TEST_F(SpritePixelTest, LayerColorFillsItsSizeWithPremultipliedColour) {
    LayerColor* layer = LayerColor::create(Color4B{255, 255, 255, 255}, 16, 16);
    layer->setColor(Color3B{0, 255, 0});
    layer->setOpacity(128);
    layer->setPosition(16, 16);
    scene->addChild(layer);
    EXPECT_TRUE(colorNear(pixel(24, kSize - 24), Color4B{0, 128, 0, 255}));
    EXPECT_TRUE(colorNear(pixel(8, kSize - 8), kBlack));
    EXPECT_TRUE(colorNear(pixel(40, kSize - 40), kBlack));
}

}  // namespace
}  // namespace engine
