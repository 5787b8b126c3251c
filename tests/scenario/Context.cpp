/*
 * Opens a headless context and loads the default shader programs only when there is one to hold
 * them.
 */
#include "scenario/Context.h"

#include "engine/render/GLProgramCache.h"

namespace scenario {

std::unique_ptr<engine::HeadlessGLContext> openGLContext() {
    std::unique_ptr<engine::HeadlessGLContext> context = engine::HeadlessGLContext::create();
    if (context) {
        engine::GLProgramCache::getInstance().loadDefaultGLPrograms();
    }
    return context;
}

}  // namespace scenario
