#pragma once

// A headless platform for the targets that need GL (textures of atlases and particles): made
// once, a 64 x 64 frame, with the game's resources and the media fixtures on the search paths.

#include <memory>

#include "engine/director/Director.h"
#include "engine/director/GLView.h"
#include "engine/io/FileUtils.h"
#include "engine/platform/headless/HeadlessPlatform.h"
#include "engine/scene/Scene.h"

namespace fuzz {

inline engine::HeadlessPlatform& headless() {
    static std::unique_ptr<engine::HeadlessPlatform> platform = [] {
        engine::FileUtils& files = engine::FileUtils::getInstance();
        files.setDefaultResourceRootPath(MOSSGROVE_SOURCE_DIR "/Resources");
        files.setSearchPaths(
            {"ImageSource", "fonts", MOSSGROVE_SOURCE_DIR "/tests/engine/media/fixtures"});
        engine::HeadlessPlatform::Options options;
        options.frameWidth = 64;
        options.frameHeight = 64;
        std::unique_ptr<engine::HeadlessPlatform> made = engine::HeadlessPlatform::create(options);
        if (!made) {
            std::abort();  // no GL: nothing to fuzz
        }
        engine::Director* director = engine::Director::getInstance();
        director->getOpenGLView()->setDesignResolutionSize(64, 64);
        director->runWithScene(engine::Scene::create());
        made->step();
        return made;
    }();
    return *platform;
}

}  // namespace fuzz
