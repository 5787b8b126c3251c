/*
 * Hands the director a timed white fade that wraps the next scene, replacing the running one.
 */
#include "Classes/Base/ScreenFade.h"

#include "engine/director/Director.h"
#include "engine/director/TransitionFade.h"

void fadeToScreen(engine::Scene* next) {
    engine::Director::getInstance()->replaceScene(
        engine::TransitionFade::create(kScreenFadeSeconds, next, engine::Color3B::WHITE));
}
