#include "engine/director/Director.h"

#include <GLES2/gl2.h>

#include <algorithm>
#include <cstring>
#include <limits>

#include "engine/actions/Action.h"
#include "engine/actions/ActionManager.h"
#include "engine/base/Assert.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/HeapRelease.h"
#include "engine/base/Mat4.h"
#include "engine/director/GLView.h"
#include "engine/director/TransitionFade.h"
#include "engine/events/NotificationCenter.h"
#include "engine/input/KeypadDispatcher.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/input/TouchTracker.h"
#include "engine/render/DrawInputSerial.h"
#include "engine/render/DriverRelease.h"
#include "engine/render/GLCheck.h"
#include "engine/render/GLContext.h"
#include "engine/render/QuadRenderer.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Scene.h"
#include "engine/scheduler/Scheduler.h"

namespace engine {
namespace {

uint64_t bitsOf(float value) {
    uint32_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

}  // namespace

Director* Director::getInstance() {
    // Never destroyed: nodes that die during static destruction still reach it.
    static Director* instance = new Director();
    return instance;
}

Director::Director()
    : m_scheduler(std::make_unique<Scheduler>()),
      m_actionManager(std::make_unique<ActionManager>()),
      m_touchDispatcher(std::make_unique<TouchDispatcher>()),
      m_touchTracker(std::make_unique<TouchTracker>(*m_touchDispatcher)),
      m_keypadDispatcher(std::make_unique<KeypadDispatcher>()),
      m_ownView(std::make_unique<GLView>()),
      m_view(m_ownView.get()) {
    keepLargeBlocksOutOfTheHeap();
}

Director::~Director() = default;

void Director::setOpenGLView(GLView* view) {
    m_view = view ? view : m_ownView.get();
}

Size Director::getWinSize() const {
    return m_view->getDesignResolutionSize();
}

Size Director::getVisibleSize() const {
    return m_view->getVisibleSize();
}

Vec2 Director::getVisibleOrigin() const {
    return m_view->getVisibleOrigin();
}

void Director::runWithScene(Scene* scene) {
    ENGINE_ASSERT(scene != nullptr, "Director::runWithScene: scene must not be null");
    ENGINE_ASSERT(m_scenes.empty(), "Director::runWithScene: a scene already runs");
    if (!scene || !m_scenes.empty()) {
        return;
    }
    pushScene(scene);
    startAnimation();
}

void Director::replaceScene(Scene* scene) {
    ENGINE_ASSERT(scene != nullptr, "Director::replaceScene: scene must not be null");
    if (!scene) {
        return;
    }
    if (m_scenes.empty()) {
        runWithScene(scene);
        return;
    }
    finishRunningTransition();
    m_scenes.back() = scene;
    m_nextScene = scene;
    m_sendCleanupToScene = true;
}

void Director::pushScene(Scene* scene) {
    ENGINE_ASSERT(scene != nullptr, "Director::pushScene: scene must not be null");
    if (!scene) {
        return;
    }
    finishRunningTransition();
    m_scenes.emplace_back(scene);
    m_nextScene = scene;
    m_sendCleanupToScene = false;
}

void Director::popScene() {
    ENGINE_ASSERT(!m_scenes.empty(), "Director::popScene: no scene to pop");
    if (m_scenes.empty()) {
        return;
    }
    finishRunningTransition();
    m_scenes.pop_back();
    if (m_scenes.empty()) {
        end();
        return;
    }
    m_nextScene = m_scenes.back();
    m_sendCleanupToScene = true;
}

void Director::end() {
    m_ending = true;
    m_purgePending = true;
}

void Director::finishRunningTransition() {
    auto* transition = dynamic_cast<TransitionFade*>(m_runningScene.get());
    if (transition && !transition->isFinished() && transition->isRunning()) {
        transition->finish();
    }
}

void Director::transitionFinished(TransitionFade* transition, Scene* inScene) {
    // Called from inside the transition's own update: it must outlive this frame.
    transition->retain();
    transition->autorelease();
    for (auto& scene : m_scenes) {
        if (scene.get() == transition) {
            scene = inScene;
        }
    }
    if (m_nextScene.get() == transition) {
        m_nextScene = nullptr;
    }
    if (m_runningScene.get() == transition) {
        m_runningScene = inScene;
        transition->onExit();
        transition->cleanup();
    }
    m_screenLeft = true;
}

void Director::setNextScene() {
    RefPtr<Scene> next = std::move(m_nextScene);
    m_nextScene = nullptr;
    RefPtr<Scene> previous = m_runningScene;
    if (next == previous) {
        // The changes of this frame came back to the scene that runs (a push undone by a pop):
        // it goes on as it is, rather than being exited and cleaned up under itself.
        return;
    }
    auto* transition = dynamic_cast<TransitionFade*>(next.get());

    if (transition) {
        // The outgoing scene stays running under the transition, which exits it at the end.
        transition->setOutScene(previous.get());
        transition->m_cleanupOutScene = m_sendCleanupToScene;
    } else if (previous) {
        previous->onExitTransitionDidStart();
        previous->onExit();
        if (m_sendCleanupToScene) {
            previous->cleanup();
        }
        m_screenLeft = true;
    }
    m_runningScene = next;
    if (next) {
        next->onEnter();
        next->onEnterTransitionDidFinish();
    }
}

void Director::purge() {
    m_purgePending = false;
    finishRunningTransition();
    if (m_runningScene) {
        RefPtr<Scene> running = std::move(m_runningScene);
        m_runningScene = nullptr;
        running->onExitTransitionDidStart();
        running->onExit();
        running->cleanup();
    }
    // Scenes below the top were exited when they were covered; they only need cleaning.
    std::vector<RefPtr<Scene>> scenes = std::move(m_scenes);
    m_scenes.clear();
    for (auto& scene : scenes) {
        scene->cleanup();
    }
    m_nextScene = nullptr;
    stopAnimation();
}

void Director::reset() {
    m_purgePending = false;
    purge();
    m_ending = false;
    m_sendCleanupToScene = false;
    {
        std::lock_guard<std::mutex> lock(m_queueMutex);
        m_queue.clear();
    }
    m_scheduler->unscheduleAll();
    m_actionManager->removeAllActions();
    m_touchDispatcher->removeAllDelegates();
    m_touchDispatcher->setDispatchEvents(true);
    m_touchTracker->reset();
    m_totalFrames = 0;
    m_deltaTime = 0.0f;
    m_clearColor = Color4F::BLACK;
    m_keepScreen = false;
    m_shownFingerprintKnown = false;
    requestFrame();
    startAnimation();
}

void Director::runOnEngineThread(std::function<void()> fn) {
    std::function<void()> wake;
    {
        std::lock_guard<std::mutex> lock(m_queueMutex);
        if (m_queue.empty()) {
            wake = m_wakeHandler;
        }
        m_queue.push_back(std::move(fn));
    }
    // Outside the lock: the handler may take a host's own locks.
    if (wake) {
        wake();
    }
}

void Director::setWakeHandler(std::function<void()> handler) {
    std::lock_guard<std::mutex> lock(m_queueMutex);
    m_wakeHandler = std::move(handler);
}

bool Director::runQueuedFunctions() {
    std::vector<std::function<void()>> queue;
    {
        std::lock_guard<std::mutex> lock(m_queueMutex);
        queue.swap(m_queue);
    }
    // Functions queued by these run next frame.
    for (auto& fn : queue) {
        fn();
    }
    return !queue.empty();
}

double Director::secondsUntilFrameCanDiffer() {
    {
        std::lock_guard<std::mutex> lock(m_queueMutex);
        if (!m_queue.empty()) {
            return 0.0;
        }
    }
    if (!m_animating && !m_purgePending) {
        return std::numeric_limits<double>::infinity();
    }
    if (m_frameRequested.load(std::memory_order_relaxed) || m_nextScene || m_purgePending ||
        NotificationCenter::getInstance().getPostCount() != m_notificationsSeen) {
        return 0.0;
    }
    return std::min(static_cast<double>(m_actionManager->secondsOfNoChange()),
                    m_scheduler->secondsUntilNextFiring());
}

void Director::mainLoop(float dt) {
    m_deltaTime = dt;
    m_drewLastFrame = false;
    m_changedLastFrame = false;
    bool changed = runQueuedFunctions();
    if (m_purgePending) {
        purge();
    } else if (m_animating) {
        // An action that only waits changes something once its wait ends within this step.
        // (with room for the actions' own rounding of their end).
        changed = m_actionManager->secondsOfNoChange() <= dt + 1e-3f || changed;
        m_scheduler->update(dt);
        changed = m_scheduler->getFiredInLastUpdate() > 0 || changed;
        m_actionManager->update(dt);
        if (m_nextScene) {
            setNextScene();
            requestFrame();
        }
        // Asked for (or a notification posted) before or during this step; whatever comes
        // while drawing is for the next.
        bool mustDraw = m_frameRequested.exchange(false, std::memory_order_relaxed);
        const unsigned long long posts = NotificationCenter::getInstance().getPostCount();
        mustDraw = posts != m_notificationsSeen || mustDraw;
        m_notificationsSeen = posts;
        // Timers, actions and queued work often change nothing that shows (a timer that only
        // counts, an action on a hidden node): the frame they would give is compared with the
        // one on the screen first.
        const bool comparable =
            m_drawsOnlyChangedFrames ? m_screenDrawing : m_comparesUndrawnSteps && !m_screenDrawing;
        if (changed && !mustDraw && comparable && m_runningScene && m_shownFingerprintKnown &&
            fingerprintOfScene() == m_shownFingerprint) {
            changed = false;
        }
        changed = mustDraw || changed;
        m_changedLastFrame = changed;
        if (m_screenDrawing && m_runningScene && (changed || !m_drawsOnlyChangedFrames)) {
            if (m_keepScreen && m_drawsOnlyChangedFrames) {
                // What this step changed is shown by the next.
                requestFrame();
            } else {
                drawScene();
                m_drewLastFrame = true;
            }
        }
        ++m_totalFrames;
    }
    m_keepScreen = false;
    QuadRenderer& renderer = QuadRenderer::getInstance();
    renderer.flush();
    m_drawCallsLastFrame = renderer.getDrawCallsThisFrame();
    m_quadsLastFrame = renderer.getQuadsThisFrame();
    renderer.endFrame();
    AutoreleasePool::current().clear();
    Texture2D::detachIdleTargets();
    if (m_screenLeft) {
        m_screenLeft = false;
        takeDeletedGLObjectsRelease();
        releaseWhatScreensLeft();
    } else if (takeDeletedGLObjectsRelease()) {
        releaseDeletedGLObjects();
    }
}

void Director::releaseWhatScreensLeft() {
    // The scene that went has been released with the pool: what only it used is unused now.
    // Textures that the running scene (or anyone) still holds stay; sprite frames stay too,
    // since screens load atlases ahead of the frames' first use.
    TextureCache::getInstance().removeUnusedTextures();
    // The driver lets go of what the scene's last frames drew with, then the heap of it.
    releaseDeletedGLObjects();
    glFinish();
    releaseFreeHeapMemory();
}

void Director::setGLDefaultValues() {
    glEnable(GL_BLEND);
    glDisable(GL_DEPTH_TEST);
    ENGINE_CHECK_GL_ERROR_DEBUG();
}

void Director::drawScene() {
    QuadRenderer& renderer = QuadRenderer::getInstance();
    renderer.flush();
    const Size frame = m_view->getFrameSize();
    glBindFramebuffer(GL_FRAMEBUFFER, m_screenFramebuffer);
    glViewport(m_screenFrameX, m_screenFrameY, static_cast<GLsizei>(frame.width),
               static_cast<GLsizei>(frame.height));
    // The clear ignores the viewport: bars beside a centred frame are the clear colour.
    glClearColor(m_clearColor.r, m_clearColor.g, m_clearColor.b, m_clearColor.a);
    glClear(GL_COLOR_BUFFER_BIT);
    ENGINE_CHECK_GL_ERROR_DEBUG();
    // Only a host that skips frames, or steps without drawing, needs to know what the screen
    // shows.
    const bool fingerprint = m_drawsOnlyChangedFrames || m_comparesUndrawnSteps;
    renderer.setFingerprinting(fingerprint);
    renderer.resetFingerprint();
    visitScene();
    renderer.flush();
    renderer.setFingerprinting(false);
    m_shownFingerprintKnown = fingerprint;
    m_shownFingerprint = frameFingerprint(renderer.getFingerprint());
}

void Director::visitScene() {
    const Vec2 origin = m_view->getVisibleOrigin();
    const Size visible = m_view->getVisibleSize();
    // World space is the design resolution; the visible part of it covers the frame.
    QuadRenderer::getInstance().setProjection(Mat4::orthographic(
        origin.x, origin.x + visible.width, origin.y, origin.y + visible.height));
    if (m_runningScene) {
        m_runningScene->visit(AffineTransform::IDENTITY);
    }
}

uint64_t Director::fingerprintOfScene() {
    QuadRenderer& renderer = QuadRenderer::getInstance();
    const Mat4 projection = renderer.getProjection();
    renderer.setFingerprintOnly(true);
    renderer.resetFingerprint();
    visitScene();
    const uint64_t fingerprint = frameFingerprint(renderer.getFingerprint());
    renderer.setFingerprintOnly(false);
    renderer.setProjection(projection);
    return fingerprint;
}

uint64_t Director::frameFingerprint(uint64_t draws) const {
    // What the screen shows besides the draws: the texels and uniforms they read, the
    // context, and where and over what the frame is drawn.
    const Size frame = m_view->getFrameSize();
    const uint64_t parts[] = {draws,
                              drawInputSerial(),
                              GLContext::generation(),
                              m_screenFramebuffer,
                              static_cast<uint64_t>(static_cast<uint32_t>(m_screenFrameX)),
                              static_cast<uint64_t>(static_cast<uint32_t>(m_screenFrameY)),
                              bitsOf(frame.width),
                              bitsOf(frame.height),
                              bitsOf(m_clearColor.r),
                              bitsOf(m_clearColor.g),
                              bitsOf(m_clearColor.b),
                              bitsOf(m_clearColor.a)};
    uint64_t h = 0xcbf29ce484222325ULL;
    for (const uint64_t part : parts) {
        h = (h ^ part) * 0x100000001b3ULL;
        h ^= h >> 29;
    }
    return h;
}

}  // namespace engine
