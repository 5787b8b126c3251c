#pragma once

// The stage that tests and benchmarks play on: the headless platform at a chosen surface size
// with the director's design area set, and the few moves every scenario makes on it (a scene
// run as the only one, the stage cleared, a finger dragged). Time is the platform's: whole
// frames of 1/60 s, nothing real.

#include <memory>

#include "engine/base/AutoreleasePool.h"
#include "engine/base/Geometry.h"
#include "engine/director/Director.h"
#include "engine/platform/FrameFit.h"
#include "engine/platform/headless/HeadlessPlatform.h"
#include "engine/scene/Scene.h"

namespace scenario {

struct StageOptions {
    // The surface, in pixels.
    int width = 768;
    int height = 1024;
    // The design area; zero: the surface's size, so one world point is one surface pixel.
    float designWidth = 0;
    float designHeight = 0;
    // Engine scenarios draw on the whole surface; the game's hosts fit a portrait frame.
    engine::FrameFit fit = engine::FrameFit::WholeSurface;
    bool drawEveryFrame = false;
};

// A headless platform with the design area set, or nullptr when no GL context can be made
// (the platform logged why). One at a time: it drives the director singleton.
std::unique_ptr<engine::HeadlessPlatform> openStage(const StageOptions& options);

// Runs `scene` with the director and lets it enter (one frame).
void runScene(engine::HeadlessPlatform& stage, engine::Scene* scene);

// Runs the scene `makeScene()` gives as the only one: the previous scene has gone (the director
// reset, the autorelease pool drained) before the next is built, as in play.
template <typename MakeScene>
void runAlone(engine::HeadlessPlatform& stage, MakeScene makeScene) {
    engine::Director::getInstance()->reset();
    engine::AutoreleasePool::current().clear();
    runScene(stage, makeScene());
}

// runScene with a fresh empty scene, which is returned.
engine::Scene* runEmptyScene(engine::HeadlessPlatform& stage);

// The end of a scenario: every scene exited and cleaned up, one frame, the pool drained.
void clearStage(engine::HeadlessPlatform& stage);

// A finger put down at `from` (surface pixels, origin top-left), moved in `moves` even steps
// to `to` and lifted there.
void drag(engine::HeadlessPlatform& stage, engine::Vec2 from, engine::Vec2 to, int moves = 8,
          int id = 0);

}  // namespace scenario
