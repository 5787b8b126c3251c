// The host tests' application at 1080 x 1920 on the headless platform, every frame drawn and
// GL finished: its first scene (a colour layer, two pictures, a label, steam particles and a
// menu button) once the steam has built up, and the 1.0 s fade to the second scene that the
// button starts. Reports milliseconds per frame (median and 95th percentile of the frames
// measured) and draw calls and quads per frame.
#include <benchmark/benchmark.h>

#include <GLES2/gl2.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "TestApplication.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Random.h"
#include "engine/director/Director.h"
#include "engine/io/FileUtils.h"
#include "engine/platform/headless/HeadlessPlatform.h"
#include "scenario/Resources.h"
#include "scenario/Stage.h"

namespace {

using namespace engine;

constexpr int kFrameWidth = 1080;
constexpr int kFrameHeight = 1920;

double percentile(std::vector<double> values, double fraction) {
    if (values.empty()) {
        return 0.0;
    }
    std::sort(values.begin(), values.end());
    const size_t index = static_cast<size_t>(fraction * static_cast<double>(values.size() - 1));
    return values[index];
}

// fade: tap the button first and measure the transition's frames only.
void runFrames(benchmark::State& state, bool fade) {
    AutoreleasePool pool;
    FileUtils::getInstance().setDefaultResourceRootPath(scenario::resourceFolder());
    Random::shared().setSeed(1);
    scenario::StageOptions options{kFrameWidth, kFrameHeight};
    options.drawEveryFrame = true;
    auto platform = scenario::openStage(options);
    if (!platform) {
        state.SkipWithError("no headless GL context");
        return;
    }
    {
        hosttest::TestApplication app;
        app.applicationDidFinishLaunching();
        // Textures loaded, the label rendered and the steam at its steady count.
        platform->step(120);
        if (fade) {
            const float scale = kFrameHeight / hosttest::TestApplication::kDesignHeight;
            const Vec2 button = hosttest::TestApplication::kButtonCentre;
            const float x = kFrameWidth / 2.0f +
                            (button.x - hosttest::TestApplication::kDesignWidth / 2) * scale;
            const float y = kFrameHeight - button.y * scale;
            platform->tap(x, y);
            platform->step(1);  // the transition starts
        }
        glFinish();

        Director* director = Director::getInstance();
        std::vector<double> milliseconds;
        double drawCalls = 0.0;
        double quads = 0.0;
        for (auto _ : state) {
            const auto start = std::chrono::steady_clock::now();
            platform->step(1);
            glFinish();
            const auto end = std::chrono::steady_clock::now();
            milliseconds.push_back(std::chrono::duration<double, std::milli>(end - start).count());
            drawCalls += director->getDrawCallsLastFrame();
            quads += director->getQuadsLastFrame();
        }
        const double frames = static_cast<double>(milliseconds.size());
        state.counters["ms_median"] = percentile(milliseconds, 0.5);
        state.counters["ms_p95"] = percentile(milliseconds, 0.95);
        state.counters["draw_calls"] = frames > 0 ? drawCalls / frames : 0.0;
        state.counters["quads"] = frames > 0 ? quads / frames : 0.0;
        director->reset();
    }
}

void BM_TestSceneFrame(benchmark::State& state) {
    runFrames(state, false);
}

void BM_TestSceneFadeFrame(benchmark::State& state) {
    runFrames(state, true);
}

BENCHMARK(BM_TestSceneFrame)->Unit(benchmark::kMillisecond)->UseRealTime();
// The fade lasts 60 frames; one of them started it.
BENCHMARK(BM_TestSceneFadeFrame)->Iterations(58)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
