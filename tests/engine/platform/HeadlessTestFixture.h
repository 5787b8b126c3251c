#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <ostream>
#include <vector>

#include "engine/base/AutoreleasePool.h"
#include "engine/base/Color.h"
#include "engine/base/RefPtr.h"
#include "engine/director/Director.h"
#include "engine/director/GLView.h"
#include "engine/platform/headless/HeadlessPlatform.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Scene.h"

namespace engine {

inline std::ostream& operator<<(std::ostream& out, const Color4B& c) {
    return out << "(" << int(c.r) << ", " << int(c.g) << ", " << int(c.b) << ", " << int(c.a)
               << ")";
}

// Rounding in the blender lands either side of .5.
inline ::testing::AssertionResult colorNear(const Color4B& actual, const Color4B& expected,
                                            int tolerance = 1) {
    auto close = [&](int a, int b) { return std::abs(a - b) <= tolerance; };
    if (close(actual.r, expected.r) && close(actual.g, expected.g) && close(actual.b, expected.b) &&
        close(actual.a, expected.a)) {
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
        HeadlessPlatform::Options options;
        options.frameWidth = width;
        options.frameHeight = height;
        options.fit = fit;
        platform = HeadlessPlatform::create(options);
        ASSERT_TRUE(platform) << "no headless GL context";
        Director::getInstance()->getOpenGLView()->setDesignResolutionSize(
            static_cast<float>(width), static_cast<float>(height));
    }

    // Runs `scene` (made after the view is set up so it takes the window size).
    void start(Scene* scene) {
        Director::getInstance()->runWithScene(scene);
        platform->step();
    }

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

    AutoreleasePool pool;
    std::unique_ptr<HeadlessPlatform> platform;
};

}  // namespace engine
