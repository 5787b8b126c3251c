/*
 * Builds scenes that take their size from the director during creation.
 */
#include "engine/scene/Scene.h"

#include "engine/director/Director.h"

namespace engine {

Scene* Scene::create() {
    return createdEvenIfEmpty(new Scene(), &Scene::init);
}

bool Scene::init() {
    // Read once here, so the window size must be set before create().
    setContentSize(Director::getInstance()->getWinSize());
    return true;
}

}  // namespace engine
