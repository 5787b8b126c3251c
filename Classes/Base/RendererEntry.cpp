#include "Classes/Base/RendererEntry.h"

#include "Classes/Base/GameApplication.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/director/GLView.h"
#include "engine/events/NotificationCenter.h"
#include "engine/render/GLContext.h"
#include "engine/render/GLProgram.h"
#include "engine/render/GLProgramCache.h"
#include "engine/render/QuadRenderer.h"
#include "engine/render/TextureCache.h"

namespace {

GameApplication* s_application = nullptr;

}  // namespace

void RendererEntry::surfaceCreated(int width, int height) {
    engine::Director* director = engine::Director::getInstance();
    if (!s_application) {
        engine::GLProgramCache::getInstance().loadDefaultGLPrograms();
        director->setGLDefaultValues();
        director->getOpenGLView()->setFrameSize(static_cast<float>(width),
                                                static_cast<float>(height));
        // Never deleted: the host may call back into the game until the process ends.
        s_application = new GameApplication();
        if (!s_application->applicationDidFinishLaunching()) {
            ENGINE_LOG_ERROR("RendererEntry", "the launch did not succeed");
        }
        return;
    }
    // Every GL name made in the old context is gone; nothing may delete it in the new one.
    engine::GLContext::newContextBegan();
    engine::QuadRenderer::getInstance().invalidateStateCache();
    // All programs, not only the standard ones: the painter keeps its program in the cache too.
    engine::GLProgramCache::getInstance().reloadAllGLPrograms();
    engine::TextureCache::getInstance().reloadAllTextures();
    // Render textures re-create their frame buffers and put their kept pixels back.
    engine::NotificationCenter::getInstance().postNotification("event_come_to_foreground");
    director->setGLDefaultValues();
    director->setClearColor(engine::Color4F::BLACK);
}

GameApplication* RendererEntry::getApplication() {
    return s_application;
}
