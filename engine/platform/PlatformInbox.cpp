#include "engine/platform/PlatformInbox.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/director/Application.h"
#include "engine/director/Director.h"
#include "engine/director/GLView.h"
#include "engine/events/NotificationCenter.h"
#include "engine/events/Notifications.h"
#include "engine/input/TouchTracker.h"
#include "engine/render/GLContext.h"
#include "engine/render/GLProgram.h"
#include "engine/render/GLProgramCache.h"
#include "engine/render/QuadRenderer.h"
#include "engine/render/TextureCache.h"

namespace engine {

namespace {

constexpr const char* kTag = "PlatformInbox";

}  // namespace

void PlatformInbox::resize(int width, int height) {
    if (width <= 0 || height <= 0) {
        ENGINE_LOG_ERROR(kTag, "surface size %d x %d is not positive; ignored", width, height);
        return;
    }
    m_surfaceWidth = width;
    m_surfaceHeight = height;
    m_area = fitFrame(width, height, m_fit);
    Director* director = Director::getInstance();
    director->getOpenGLView()->setFrameSize(static_cast<float>(m_area.width),
                                            static_cast<float>(m_area.height));
    // GL counts rows from the bottom.
    director->setScreenFrameOrigin(m_area.x, height - m_area.y - m_area.height);
    director->requestFrame();
}

void PlatformInbox::frame(double dt) {
    if (m_surfaceWidth == 0 || m_contextLost) {
        return;
    }
    if (m_foregroundAtNextFrame) {
        m_foregroundAtNextFrame = false;
        postForegroundIfOwed();
    }
    if (m_clockRestarts) {
        m_clockRestarts = false;
        dt = kFirstFrameTime;
    } else if (!(dt >= 0.0)) {
        dt = 0.0;
    }
    Director::getInstance()->mainLoop(static_cast<float>(std::min(dt, kMaxFrameTime)));
}

void PlatformInbox::frameAt(double nowSeconds) {
    const double dt = m_hasLastFrameTime ? nowSeconds - m_lastFrameTime : kFirstFrameTime;
    m_lastFrameTime = nowSeconds;
    m_hasLastFrameTime = true;
    frame(dt);
}

void PlatformInbox::touch(TouchPhase phase, int id, float x, float y) {
    // Only bars are refused: without them a point off the surface is passed on as before (a
    // host may report a drag that left the window).
    const bool hasBars = m_area.width < m_surfaceWidth;
    if (phase == TouchPhase::Began && hasBars &&
        (x < static_cast<float>(m_area.x) || x >= static_cast<float>(m_area.x + m_area.width))) {
        return;
    }
    const Vec2 framePoint(x - static_cast<float>(m_area.x), y - static_cast<float>(m_area.y));
    Director* director = Director::getInstance();
    director->requestFrame();
    director->getTouchTracker()->handle(
        phase, id, framePoint, director->getOpenGLView()->convertFramePointToWorld(framePoint));
}

void PlatformInbox::key(KeypadKey key) {
    Director::getInstance()->requestFrame();
    Director::getInstance()->getKeypadDispatcher()->dispatchKeypadMessage(key);
}

void PlatformInbox::pause() {
    if (m_paused) {
        return;
    }
    m_paused = true;
    m_contextUncertain = m_pausedContext == PausedContext::MayBeLost;
    // Fingers still down will not be seen lifted (a phone cancels them itself first).
    Director::getInstance()->getTouchTracker()->cancelAll();
    // Canvases read their pixels back now: once paused, the context may go before the engine
    // runs again.
    if (!m_contextLost) {
        postBackground();
    }
    if (Application* application = Application::getInstance()) {
        application->applicationDidEnterBackground();
    }
    // The time spent paused is not game time.
    m_clockRestarts = true;
}

void PlatformInbox::resume() {
    if (!m_paused) {
        return;
    }
    m_paused = false;
    m_clockRestarts = true;
    Director::getInstance()->requestFrame();
    if (Application* application = Application::getInstance()) {
        application->applicationWillEnterForeground();
    }
    if (m_contextLost) {
        return;  // contextRestored posts it
    }
    if (m_contextUncertain) {
        m_contextUncertain = false;
        m_foregroundAtNextFrame = m_foregroundOwed;
        return;
    }
    postForegroundIfOwed();
}

void PlatformInbox::contextLost(bool stillCurrent) {
    if (m_contextLost) {
        return;
    }
    if (stillCurrent) {
        postBackground();
        QuadRenderer::getInstance().flush();
    }
    m_contextLost = true;
    m_foregroundOwed = true;
}

void PlatformInbox::contextRestored() {
    const bool replacesAContext = m_hadContext || m_contextLost;
    // Every GL name made in the old context is gone; nothing may delete it in the new one.
    GLContext::newContextBegan();
    QuadRenderer::getInstance().invalidateStateCache();
    // Every program made in an earlier context, not only the standard ones (the painter keeps
    // its program there too). The standard programs not made yet are built when first drawn
    // with: compiling one costs the first frame several milliseconds on two cores.
    GLProgramCache::getInstance().reloadAllGLPrograms();
    TextureCache::getInstance().reloadAllTextures();
    Director* director = Director::getInstance();
    director->setGLDefaultValues();
    m_hadContext = true;
    m_contextLost = false;
    director->requestFrame();
    m_contextUncertain = false;
    if (replacesAContext) {
        director->setClearColor(Color4F::BLACK);
        // Render textures' frame buffers died with the old context, kept pixels or not.
        m_foregroundOwed = true;
        m_clockRestarts = true;
    }
    if (!m_paused) {
        m_foregroundAtNextFrame = false;
        postForegroundIfOwed();
    }
}

void PlatformInbox::postBackground() {
    if (m_canvasesKept) {
        return;
    }
    m_canvasesKept = true;
    m_foregroundOwed = true;
    NotificationCenter::getInstance().postNotification(kComeToBackground);
}

void PlatformInbox::postForegroundIfOwed() {
    if (!m_foregroundOwed) {
        return;
    }
    m_foregroundOwed = false;
    m_canvasesKept = false;
    NotificationCenter::getInstance().postNotification(kComeToForeground);
}

}  // namespace engine
