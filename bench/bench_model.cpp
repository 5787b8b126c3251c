// One move of each grooming tool's draw operation on a loaded model, on a 1080 x 1920 headless
// screen fitted to the 768 x 1024 design area as the game does. Each move is timed on its own
// (finished with glFinish) and reported as median_ms and p95_ms; the tool shuttles 40 units
// left and right over the face so that every move paints.
#include <benchmark/benchmark.h>

#include <GLES2/gl2.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <vector>

#include "Classes/Base/AudioEngine.h"
#include "Classes/COM/People.h"
#include "engine/audio/SilentAudioBackend.h"
#include "engine/audio/SoundEngine.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/director/Director.h"
#include "engine/platform/headless/HeadlessPlatform.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "scenario/Resources.h"
#include "scenario/Stage.h"
#include "scenario/game/Model.h"

using engine::Vec2;

namespace {

struct World {
    std::unique_ptr<engine::HeadlessPlatform> platform;
    People* people = nullptr;
};

World* world() {
    static World* made = [] {
        auto* w = new World();
        w->platform = scenario::openStage({1080, 1920, 768, 1024});
        if (!w->platform) {
            return w;
        }
        scenario::useGameFiles();
        engine::SoundEngine::setBackend(std::make_shared<engine::SilentAudioBackend>());
        engine::Scene* scene = scenario::runEmptyScene(*w->platform);
        w->people = scenario::placeModel(scene, 1, {384, 0});
        w->platform->step(1);
        return w;
    }();
    return made;
}

struct Tool {
    void (*start)(People*, Vec2);  // null: no start operation
    std::function<void(People*, Vec2)> draw;
};

// Reference points whose tips fall on the face; the shower head's tip is far up and left.
Vec2 referenceFor(int toolId) {
    switch (toolId) {
        case 3:
            return {540, 200};
        case 10:
            return {376, 540};
        default:
            return {400, 380};
    }
}

Tool toolFor(int toolId) {
    static int hurt1 = 1, hurt2 = 1;  // already hurt: the moves stay silent
    static engine::RefPtr<engine::Sprite> tweezers;
    switch (toolId) {
        case 1:
        case 5:
            return {[](People* p, Vec2 r) { p->startRemoveBubble(r); },
                    [](People* p, Vec2 r) { p->drawRemoveUngentAndShave(r); }};
        case 2:
            return {[](People* p, Vec2 r) { p->startDrawBubble(r); },
                    [](People* p, Vec2 r) { p->drawHubble(r); }};
        case 3:
            return {[](People* p, Vec2 r) { p->startWaterRemoveBubble(r); },
                    [](People* p, Vec2 r) { p->drawWaterRemoveBubble(r); }};
        case 4:
            return {[](People* p, Vec2 r) { p->startAddForm(r); },
                    [](People* p, Vec2 r) { p->drawAddForm(r); }};
        case 6:
            return {[](People* p, Vec2 r) { p->startRemoveBeard(r); },
                    [](People* p, Vec2 r) { p->drawRemoveBeard(r, &hurt1, &hurt2); }};
        case 7:
            return {[](People* p, Vec2 r) { p->startRemoveBeard2(r); },
                    [](People* p, Vec2 r) { p->drawRemoveBeard2(r, &hurt1, &hurt2); }};
        case 8:
            if (!tweezers) {
                tweezers = engine::Sprite::create("tool8_2.png");
                tweezers->setAnchorPoint(Vec2(0.5f, 0.0f));
            }
            // No start operation; a move over no hair with nothing held.
            return {nullptr,
                    [](People* p, Vec2 r) { p->clampRemoveBeard(r + Vec2(0, 300), tweezers); }};
        case 9:
            return {[](People* p, Vec2 r) { p->startRemoveBubble(r); },
                    [](People* p, Vec2 r) { p->drawRemoveAllTypesBubble(r); }};
        case 10:
            return {[](People* p, Vec2 r) { p->startMoveUnguent(r); },
                    [](People* p, Vec2 r) { p->drawUnguent(r); }};
        default:
            return {[](People* p, Vec2 r) { p->startShaveAfter(r); },
                    [](People* p, Vec2 r) { p->drawShaveAfter(r); }};
    }
}

void BM_ToolMove(benchmark::State& state) {
    World* w = world();
    if (!w->people) {
        state.SkipWithError("no GL context");
        return;
    }
    const int toolId = int(state.range(0));
    const Tool tool = toolFor(toolId);
    const Vec2 reference = referenceFor(toolId);
    if (tool.start) {
        tool.start(w->people, reference);
    }
    std::vector<double> samples;
    int move = 0;
    for (auto _ : state) {
        const Vec2 r = reference + Vec2((move++ % 2) == 0 ? 40.0f : 0.0f, 0.0f);
        const auto begin = std::chrono::steady_clock::now();
        tool.draw(w->people, r);
        glFinish();
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
        state.SetIterationTime(seconds);
        samples.push_back(seconds * 1000.0);
    }
    std::sort(samples.begin(), samples.end());
    if (!samples.empty()) {
        state.counters["median_ms"] = samples[samples.size() / 2];
        state.counters["p95_ms"] = samples[std::min(samples.size() - 1, samples.size() * 95 / 100)];
    }
    // Lets the after-shave's delayed spot passes and any fades run out between tools.
    w->platform->advance(0.6);
    engine::AutoreleasePool::current().clear();
}
BENCHMARK(BM_ToolMove)->DenseRange(1, 11)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
