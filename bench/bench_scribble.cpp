// The painter on this machine's GL: stamps per second of the solid brush, and the cost of one
// razor move (three stroke paints over a 100-unit segment), each finished with glFinish so the
// driver's queued work is counted.
#include <benchmark/benchmark.h>

#include <GLES2/gl2.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "Classes/scribble/Scribble.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/RefPtr.h"
#include "engine/io/Image.h"
#include "engine/platform/headless/HeadlessGLContext.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/RenderTexture.h"
#include "engine/scene/Sprite.h"
#include "scenario/Context.h"

using engine::RefPtr;
using engine::RenderTexture;
using engine::Sprite;
using engine::Texture2D;
using engine::Vec2;

namespace {

engine::HeadlessGLContext* context() {
    static engine::HeadlessGLContext* made = scenario::openGLContext().release();
    return made;
}

// The game's picture, or an opaque stand-in of the same size when it is missing.
Texture2D* picture(const std::string& name, int width, int height) {
    const std::string path = std::string(MOSSGROVE_SOURCE_DIR) + "/Resources/ImageSource/" + name;
    if (Texture2D* texture = engine::TextureCache::getInstance().addImage(path)) {
        return texture;
    }
    std::vector<uint8_t> rgba(size_t(width) * height * 4, 255);
    RefPtr<engine::Image> image(engine::Image::create());
    image->initWithRawData(rgba.data(), width, height, true);
    return engine::TextureCache::getInstance().addImage(image, name);
}

RefPtr<Sprite> targetFor(Texture2D* texture, float scale) {
    RefPtr<Sprite> target(Sprite::createWithTexture(texture));
    target->setScale(1.0f);
    const engine::Size size = texture->getContentSize();
    target->setContentSize(size * scale);
    target->setPosition(size.width * scale * 0.5f, size.height * scale * 0.5f);
    return target;
}

struct Layer {
    RefPtr<Sprite> target;
    RefPtr<RenderTexture> canvas;
};

Layer makeLayer(Texture2D* texture, float scale, Vec2 centre) {
    const engine::Size size = texture->getContentSize();
    Layer layer{targetFor(texture, scale), RefPtr<RenderTexture>(RenderTexture::create(
                                               int(size.width * scale), int(size.height * scale)))};
    layer.canvas->setPosition(centre);
    return layer;
}

std::unique_ptr<Scribble> makeScribble(ScribbleBrushType type, float brushScale) {
    auto scribble =
        std::make_unique<Scribble>(Sprite::createWithTexture(picture("solid_brush.png", 64, 64)));
    scribble->setBrushShader();
    scribble->setBrushType(type);
    scribble->setTargetSolid(true);
    scribble->setTargetAlphaTestValue(0.1f);
    scribble->getBrush()->setScale(brushScale);
    return scribble;
}

// Stamps of the solid brush into a 420 x 340 canvas, 64 per paint call.
void BM_SolidBrushStamps(benchmark::State& state) {
    if (!context()) {
        state.SkipWithError("no GL context");
        return;
    }
    Texture2D* texture = picture("beard_m_01.png", 440, 360);
    RefPtr<Sprite> target(Sprite::createWithTexture(texture));
    target->setPosition(210.0f, 170.0f);
    RefPtr<RenderTexture> canvas(RenderTexture::create(420, 340));
    canvas->setPosition(210.0f, 170.0f);
    auto scribble = makeScribble(kScribbleBrushPaint, 1.0f);

    std::vector<Vec2> points;
    for (int i = 0; i < 64; ++i) {
        points.emplace_back(40.0f + float((i * 37) % 340), 40.0f + float((i * 53) % 260));
    }
    for (auto _ : state) {
        scribble->paint(target, canvas, points);
        glFinish();
    }
    state.SetItemsProcessed(state.iterations() * int64_t(points.size()));
    engine::AutoreleasePool::current().clear();
}
BENCHMARK(BM_SolidBrushStamps)->UseRealTime()->Unit(benchmark::kMicrosecond);

// One razor move: erase the beard, erase the foam, paint the red spots, each a stroke over a
// 100-unit segment. Argument 0: layers at one texel per design point, as the engine makes
// them; argument 1: layers and brush at the 1.875 device scale of a 1080 x 1920 screen.
void BM_RazorMove(benchmark::State& state) {
    if (!context()) {
        state.SkipWithError("no GL context");
        return;
    }
    const float scale = state.range(0) == 0 ? 1.0f : 1920.0f / 1024.0f;
    const Vec2 centre{540.0f, 960.0f};
    Layer beard = makeLayer(picture("beard_m_01.png", 440, 360), scale, centre);
    Layer foam = makeLayer(picture("foam.png", 440, 360), scale, centre);
    Layer spots = makeLayer(picture("red_spot_01.png", 120, 120), scale, centre);
    auto eraser = makeScribble(kScribbleBrushErase, scale);
    auto painter = makeScribble(kScribbleBrushPaint, scale);

    const Vec2 from = centre + Vec2(-30.0f, -20.0f) * scale;
    const Vec2 to = from + Vec2(80.0f, 60.0f) * scale;  // 100 units
    for (auto _ : state) {
        eraser->paint(beard.target, beard.canvas, from, to);
        eraser->paint(foam.target, foam.canvas, from, to);
        painter->paint(spots.target, spots.canvas, from, to);
        glFinish();
    }
    state.counters["stamps_per_paint"] = double(
        Scribble::strokePoints(from, to, eraser->getBrush()->getContentSize().width, scale).size());
    engine::AutoreleasePool::current().clear();
}
BENCHMARK(BM_RazorMove)->Arg(0)->Arg(1)->UseRealTime()->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
