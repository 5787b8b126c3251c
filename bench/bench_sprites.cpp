// 500 sprites over 4 textures on a 1080 x 1920 headless screen, every frame drawn, with the
// quad renderer's batching on and off. Sprites are either grouped by texture (as a scene built
// layer by layer is) or interleaved (the worst case for batching). Reports the time per frame
// (GL finished each frame), draw calls and quads per frame.
//
// And the floor of any screen of the game: one opaque picture over the whole frame and nothing
// else, at the frame's own size or magnified from the game's 768 x 1024 backgrounds, filtered.
#include <benchmark/benchmark.h>

#include <GLES2/gl2.h>

#include <memory>
#include <vector>

#include "engine/base/AutoreleasePool.h"
#include "engine/base/Random.h"
#include "engine/director/Director.h"
#include "engine/platform/headless/HeadlessPlatform.h"
#include "engine/render/QuadRenderer.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "scenario/Stage.h"

namespace {

using namespace engine;

constexpr int kSprites = 500;
constexpr int kTextures = 4;

RefPtr<Texture2D> makeTexture(int index) {
    const int size = 64;
    std::vector<uint8_t> rgba(size * size * 4);
    for (int i = 0; i < size * size; ++i) {
        // Half-transparent disc-ish gradient so every sprite blends.
        const uint8_t alpha = static_cast<uint8_t>(128 + (i % size) % 128);
        rgba[i * 4 + 0] = static_cast<uint8_t>(index * 60);
        rgba[i * 4 + 1] = static_cast<uint8_t>(255 - index * 60);
        rgba[i * 4 + 2] = 128;
        rgba[i * 4 + 3] = alpha;
    }
    RefPtr<Texture2D> texture = makeRef<Texture2D>();
    texture->initWithData(rgba.data(), size, size, false);
    return texture;
}

// A 1080 x 1920 headless frame that draws every step, with a design area of that size in
// points; null (the benchmark skipped) when no GL context can be made.
std::unique_ptr<HeadlessPlatform> openFrame(benchmark::State& state, float designWidth,
                                            float designHeight) {
    scenario::StageOptions options{1080, 1920, designWidth, designHeight};
    options.drawEveryFrame = true;
    auto platform = scenario::openStage(options);
    if (!platform) {
        state.SkipWithError("no headless GL context");
    }
    return platform;
}

// Each iteration one frame step, GL finished.
void timeFrames(benchmark::State& state, HeadlessPlatform& platform) {
    glFinish();
    for (auto _ : state) {
        platform.step();
        glFinish();
    }
}

void BM_Sprites(benchmark::State& state) {
    const bool batching = state.range(0) != 0;
    const bool interleaved = state.range(1) != 0;
    AutoreleasePool pool;
    auto platform = openFrame(state, 1024, 1365.3334f);
    if (!platform) {
        return;
    }
    Director* director = Director::getInstance();
    const Size win = director->getWinSize();

    std::vector<RefPtr<Texture2D>> textures;
    for (int i = 0; i < kTextures; ++i) {
        textures.push_back(makeTexture(i));
    }
    Scene* scene = Scene::create();
    Random random(7);
    for (int i = 0; i < kSprites; ++i) {
        const int t = interleaved ? i % kTextures : i / (kSprites / kTextures);
        Sprite* sprite = Sprite::createWithTexture(textures[t].get());
        sprite->setPosition(random.nextFloat() * win.width, random.nextFloat() * win.height);
        sprite->setRotation(random.nextFloat() * 360.0f);
        sprite->setScale(0.5f + random.nextFloat());
        scene->addChild(sprite);
    }
    QuadRenderer::getInstance().setBatchingEnabled(batching);
    scenario::runScene(*platform, scene);
    timeFrames(state, *platform);
    state.counters["draw_calls"] = director->getDrawCallsLastFrame();
    state.counters["quads"] = director->getQuadsLastFrame();
    QuadRenderer::getInstance().setBatchingEnabled(true);
}

BENCHMARK(BM_Sprites)
    ->ArgNames({"batching", "interleaved"})
    ->Args({1, 0})
    ->Args({0, 0})
    ->Args({1, 1})
    ->Args({0, 1})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

void BM_FullScreenPicture(benchmark::State& state) {
    const bool magnified = state.range(0) != 0;
    AutoreleasePool pool;
    auto platform = openFrame(state, 1080, 1920);
    if (!platform) {
        return;
    }
    const int width = magnified ? 768 : 1080;
    const int height = magnified ? 1024 : 1920;
    std::vector<uint8_t> rgba(static_cast<size_t>(width) * height * 4, 255);
    for (size_t i = 0; i < rgba.size(); i += 4) {
        rgba[i] = static_cast<uint8_t>(i / 4 % 251);
        rgba[i + 1] = static_cast<uint8_t>(i / 4 / width % 253);
    }
    RefPtr<Texture2D> texture = makeRef<Texture2D>();
    texture->initWithData(rgba.data(), width, height, true);
    Scene* scene = Scene::create();
    Sprite* picture = Sprite::createWithTexture(texture.get());
    picture->setAnchorPoint(Vec2(0, 0));
    picture->setScale(1080.0f / width, 1920.0f / height);
    scene->addChild(picture);
    scenario::runScene(*platform, scene);
    timeFrames(state, *platform);
}

BENCHMARK(BM_FullScreenPicture)
    ->ArgName("magnified")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
