// The drawing layer on this machine's GL: one finger move of the pen or the eraser over a
// segment of the given length (one stamp per unit, one canvas begin/end), on the 768 x 1024
// canvas of a 192 x 256 headless frame, each finished with glFinish so the driver's queued work
// is counted.
#include <benchmark/benchmark.h>

#include <GLES2/gl2.h>

#include <memory>

#include "Classes/scribble/DrawLayer.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/RefPtr.h"
#include "engine/platform/headless/HeadlessPlatform.h"
#include "scenario/Resources.h"
#include "scenario/Stage.h"

namespace {

engine::HeadlessPlatform* platform() {
    static std::unique_ptr<engine::HeadlessPlatform> made = [] {
        std::unique_ptr<engine::HeadlessPlatform> p = scenario::openStage({192, 256, 768, 1024});
        scenario::useGameFiles();
        return p;
    }();
    return made.get();
}

void segment(benchmark::State& state, DarwType type) {
    if (!platform()) {
        state.SkipWithError("no headless GL context");
        return;
    }
    engine::RefPtr<DrawLayer> layer(DrawLayer::create());
    if (!layer) {
        state.SkipWithError("no drawing layer");
        return;
    }
    engine::Sprite* brush = type == kDarwTypePen ? layer->getPenBrush() : layer->getEraserBrush();
    const float length = static_cast<float>(state.range(0));
    const engine::Vec2 from(100, 500);
    const engine::Vec2 to(100 + length, 500);
    if (type == kDarwTypeEraser) {
        // The drawing layer leaves a canvas that holds nothing alone when erasing, so the eraser
        // is timed over a pen line.
        layer->draw(layer->getPenBrush(), layer->getCanvas(), from, to);
        glFinish();
    }
    for (auto _ : state) {
        layer->draw(brush, layer->getCanvas(), from, to);
        glFinish();
    }
    state.counters["stamps/s"] = benchmark::Counter(
        static_cast<double>(state.iterations()) * state.range(0), benchmark::Counter::kIsRate);
    layer = nullptr;
    engine::AutoreleasePool::current().clear();
}

void BM_PenSegment(benchmark::State& state) {
    segment(state, kDarwTypePen);
}
void BM_EraserSegment(benchmark::State& state) {
    segment(state, kDarwTypeEraser);
}

}  // namespace

BENCHMARK(BM_PenSegment)->Arg(10)->Arg(100)->Arg(600)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_EraserSegment)->Arg(10)->Arg(100)->Arg(600)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
