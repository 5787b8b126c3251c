/*
 * Opens the headless platform and drives scenes and touches on it through the director singleton.
 * A scenario opens the stage first, runs its scenes on it and clears it at the end. Scene changes
 * are followed by one stepped frame, while a drag only sends touch events and steps no frame
 * itself.
 */
#include "scenario/Stage.h"

#include <algorithm>

#include "engine/director/GLView.h"

namespace scenario {

std::unique_ptr<engine::HeadlessPlatform> openStage(const StageOptions& options) {
    engine::HeadlessPlatform::Options platformOptions;
    platformOptions.frameWidth = options.width;
    platformOptions.frameHeight = options.height;
    platformOptions.fit = options.fit;
    platformOptions.drawEveryFrame = options.drawEveryFrame;
    std::unique_ptr<engine::HeadlessPlatform> stage =
        engine::HeadlessPlatform::create(platformOptions);
    if (!stage) {
        return nullptr;
    }
    // Set every time: the view is the director's and keeps the last design area it was given.
    const bool surfaceSized = options.designWidth <= 0 || options.designHeight <= 0;
    // One side of zero or less drops both: a design area of 320 x 0 on a 768 x 1024 surface
    // becomes 768 x 1024.
    engine::Director::getInstance()->getOpenGLView()->setDesignResolutionSize(
        surfaceSized ? static_cast<float>(options.width) : options.designWidth,
        surfaceSized ? static_cast<float>(options.height) : options.designHeight);
    return stage;
}

void runScene(engine::HeadlessPlatform& stage, engine::Scene* scene) {
    engine::Director::getInstance()->runWithScene(scene);
    stage.step(1);
}

engine::Scene* runEmptyScene(engine::HeadlessPlatform& stage) {
    engine::Scene* scene = engine::Scene::create();
    runScene(stage, scene);
    return scene;
}

void clearStage(engine::HeadlessPlatform& stage) {
    engine::Director::getInstance()->reset();
    stage.step(1);
    // Drained after the frame, so that objects autoreleased by the reset or by the frame itself
    // are let go too.
    engine::AutoreleasePool::current().clear();
}

void drag(engine::HeadlessPlatform& stage, engine::Vec2 from, engine::Vec2 to, int moves, int id) {
    // Zero or a negative count becomes one move, which keeps the division below defined.
    moves = std::max(moves, 1);
    stage.touchBegan(id, from.x, from.y);
    // Multiplied before dividing, so that whole-pixel steps land on whole pixels.
    const float steps = static_cast<float>(moves);
    for (int i = 1; i <= moves; ++i) {
        const float done = static_cast<float>(i);
        // From x = 0 to x = 30 in 3 moves, the touches are at 10, 20 and 30, so the last move is
        // already at the lifting point.
        stage.touchMoved(id, from.x + (to.x - from.x) * done / steps,
                         from.y + (to.y - from.y) * done / steps);
    }
    stage.touchEnded(id, to.x, to.y);
}

}  // namespace scenario
