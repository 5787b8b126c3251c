#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/base/AutoreleasePool.h"
#include "engine/base/Color.h"
#include "engine/base/RefPtr.h"
#include "engine/director/Director.h"
#include "engine/director/GLView.h"
#include "engine/io/Image.h"
#include "engine/platform/headless/HeadlessPlatform.h"
#include "engine/render/QuadRenderer.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "scenario/Pixels.h"
#include "scenario/Stage.h"

namespace engine {

// Rounding in the blender lands either side of .5.
inline ::testing::AssertionResult colorNear(const Color4B& actual, const Color4B& expected,
                                            int tolerance = 1) {
    if (::scenario::colorNear(actual, expected, tolerance)) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << "pixel " << actual << " expected " << expected;
}

// A headless platform with a small frame whose design resolution is the frame itself, so one
// world point is one frame pixel (world y up, frame y down). The director runs an empty scene
// once start() has been called.
class HeadlessTest : public ::testing::Test {
protected:
    static constexpr int kSize = 64;

    void SetUp() override { makePlatform(kSize, kSize); }

    void TearDown() override { platform.reset(); }

    void makePlatform(int width, int height, FrameFit fit = FrameFit::WholeSurface) {
        platform.reset();
        scenario::StageOptions options;
        options.width = width;
        options.height = height;
        options.fit = fit;
        platform = scenario::openStage(options);
        ASSERT_TRUE(platform) << "no headless GL context";
    }

    // Runs `scene` (made after the view is set up so it takes the window size).
    void start(Scene* scene) { scenario::runScene(*platform, scene); }

    Color4B pixel(int x, int y) { return platform->readPixel(x, y); }

    // A texture of w x h texels given top row first; NEAREST so texels stay sharp when scaled.
    static RefPtr<Texture2D> makeTexture(int width, int height, const std::vector<Color4B>& texels,
                                         bool premultiplied = true) {
        RefPtr<Texture2D> texture = makeRef<Texture2D>();
        std::vector<uint8_t> rgba;
        for (const Color4B& c : texels) {
            rgba.insert(rgba.end(), {c.r, c.g, c.b, c.a});
        }
        texture->initWithData(rgba.data(), width, height, premultiplied);
        texture->setAliasTexParameters();
        return texture;
    }

    static constexpr Color4B kRed{255, 0, 0, 255};
    static constexpr Color4B kGreen{0, 255, 0, 255};
    static constexpr Color4B kBlue{0, 0, 255, 255};
    static constexpr Color4B kWhite{255, 255, 255, 255};
    static constexpr Color4B kBlack{0, 0, 0, 255};

    // 2 x 2: red top-left, green top-right, blue bottom-left, white bottom-right.
    static RefPtr<Texture2D> makeQuadrantTexture() {
        return makeTexture(2, 2, {kRed, kGreen, kBlue, kWhite});
    }

    // A smoothly filtered ramp of colours, scaled over size x size world units from the origin
    // and added under everything else in `scene`: a wrongly blended or sampled texel shows
    // against it, where it would not against one colour.
    static void addRampBackground(Scene* scene, float size) {
        std::vector<Color4B> ramp;
        for (int i = 0; i < 16; ++i) {
            ramp.push_back(Color4B{uint8_t(i * 16), uint8_t(255 - i * 16), 90, 255});
        }
        RefPtr<Texture2D> under = makeTexture(4, 4, ramp);
        under->setAntiAliasTexParameters();
        Sprite* background = Sprite::createWithTexture(under.get());
        background->setAnchorPoint(Vec2(0, 0));
        background->setScale(size / 4.0f);
        scene->addChild(background, -1);
    }

    // The frame drawn with the engine's culling on or off, and the batches sent for it.
    std::vector<uint8_t> frameWithCulling(bool culling,
                                          std::vector<CapturedBatch>* batches = nullptr) {
        QuadRenderer& renderer = QuadRenderer::getInstance();
        renderer.setCullingEnabled(culling);
        renderer.setCapture(batches);
        platform->requestDraw();
        platform->step();
        renderer.setCapture(nullptr);
        renderer.setCullingEnabled(true);
        Image* image = platform->readScreen();
        return image ? std::vector<uint8_t>(image->getData(),
                                            image->getData() + image->getDataLength())
                     : std::vector<uint8_t>();
    }

    AutoreleasePool pool;
    std::unique_ptr<HeadlessPlatform> platform;
};

}  // namespace engine
