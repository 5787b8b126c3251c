#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "engine/base/AutoreleasePool.h"
#include "engine/base/Color.h"
#include "engine/base/RefPtr.h"
#include "engine/io/Image.h"
#include "engine/platform/headless/HeadlessGLContext.h"
#include "engine/render/GLProgramCache.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/RenderTexture.h"
#include "engine/scene/Sprite.h"
#include "scenario/Context.h"
#include "scenario/Pixels.h"

// One headless GL context for the whole suite (a context costs tens of milliseconds), and
// helpers that build small textures with exact texel values and read canvases back.
class ScribbleTest : public ::testing::Test {
public:
    static void SetUpTestSuite() { s_context = scenario::openGLContext().release(); }
    static void TearDownTestSuite() {
        engine::AutoreleasePool::current().clear();
        engine::GLProgramCache::getInstance().purge();
        delete s_context;
        s_context = nullptr;
    }

protected:
    void SetUp() override { ASSERT_NE(s_context, nullptr) << "no headless GL context"; }
    void TearDown() override { engine::AutoreleasePool::current().clear(); }

    // Texels given top row first, as an image would be; the values are taken as premultiplied.
    using TexelFunction = std::function<engine::Color4B(int x, int yFromTop)>;
    static engine::RefPtr<engine::Texture2D> makeTexture(int width, int height,
                                                         const TexelFunction& texel) {
        std::vector<uint8_t> rgba;
        rgba.reserve(size_t(width) * height * 4);
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                const engine::Color4B c = texel(x, y);
                rgba.insert(rgba.end(), {c.r, c.g, c.b, c.a});
            }
        }
        engine::RefPtr<engine::Texture2D> texture = engine::makeRef<engine::Texture2D>();
        texture->initWithData(rgba.data(), width, height, true);
        return texture;
    }
    static engine::RefPtr<engine::Texture2D> makeSolidTexture(int width, int height,
                                                              engine::Color4B color) {
        return makeTexture(width, height, [color](int, int) { return color; });
    }

    // A target sprite covering a canvas of its own size, as the model places its targets.
    static engine::RefPtr<engine::Sprite> makeTarget(engine::Texture2D* texture) {
        engine::RefPtr<engine::Sprite> target(engine::Sprite::createWithTexture(texture));
        const engine::Size size = texture->getContentSize();
        target->setPosition(size.width * 0.5f, size.height * 0.5f);
        return target;
    }

    // A parentless canvas whose display sprite is centred on `centre`, filled with a colour.
    static engine::RefPtr<engine::RenderTexture> makeCanvas(int width, int height,
                                                            engine::Vec2 centre,
                                                            engine::Color4B fill = {0, 0, 0, 0}) {
        engine::RefPtr<engine::RenderTexture> canvas(engine::RenderTexture::create(width, height));
        canvas->setPosition(centre);
        const engine::Color4F f = engine::Color4F::from(fill);
        canvas->clear(f.r, f.g, f.b, f.a);
        return canvas;
    }

    // Canvas pixels by canvas coordinates: origin bottom-left, y up.
    struct CanvasPixels {
        engine::RefPtr<engine::Image> image;
        engine::Color4B at(int x, int y) const { return scenario::pixelFromBottom(*image, x, y); }
    };
    static CanvasPixels readCanvas(engine::RenderTexture* canvas) { return {canvas->readImage()}; }

private:
    static inline engine::HeadlessGLContext* s_context = nullptr;
};

inline bool near(const engine::Color4B& a, const engine::Color4B& b, int tolerance = 1) {
    return scenario::colorNear(a, b, tolerance);
}
