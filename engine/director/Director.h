#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include "engine/base/Color.h"
#include "engine/base/Geometry.h"
#include "engine/base/RefPtr.h"

namespace engine {

class ActionManager;
class GLView;
class KeypadDispatcher;
class Scene;
class Scheduler;
class TouchDispatcher;
class TouchTracker;
class TransitionFade;

// Runs the frame loop: the scene stack, the scheduler and action manager, the view and the
// draw of the screen. Everything but runOnEngineThread is for the engine thread only.
//
// Scene changes (run, replace, push, pop, end) take effect at the next frame step, after its
// timers and actions. A change asked for while a transition runs first finishes that
// transition. Replacing or popping cleans up the scene that goes; pushing keeps it, exited.
class Director {
public:
    static Director* getInstance();

    Director(const Director&) = delete;
    Director& operator=(const Director&) = delete;

    // The first scene; an assertion when a scene already runs (use replaceScene).
    // At the end of a frame in which a scene was left (replaced, popped, or faded out), what
    // only that scene used is let go: the textures that only the texture cache still holds,
    // and the free memory of the C heap (releaseFreeHeapMemory).
    void runWithScene(Scene* scene);
    void replaceScene(Scene* scene);
    void pushScene(Scene* scene);
    // Popping the last scene ends the director.
    void popScene();
    // The scene being shown (a transition while one runs); nullptr before the first frame.
    Scene* getRunningScene() const { return m_runningScene.get(); }
    size_t getSceneCount() const { return m_scenes.size(); }
    bool isSendCleanupToScene() const { return m_sendCleanupToScene; }
    // At the next frame the running scene and the stack are exited and cleaned up and the
    // animation stops; the host's loop quits when it sees isEnding().
    void end();
    bool isEnding() const { return m_ending; }

    // The design resolution R.
    Size getWinSize() const;
    Size getVisibleSize() const;
    Vec2 getVisibleOrigin() const;
    // Always a view: the director's own unless another was set (which the caller keeps alive).
    GLView* getOpenGLView() const { return m_view; }
    void setOpenGLView(GLView* view);

    // Seconds per frame that the host should pace itself to; 1/60 by default.
    void setAnimationInterval(double seconds) { m_animationInterval = seconds; }
    double getAnimationInterval() const { return m_animationInterval; }
    // While stopped, mainLoop runs queued functions and drains the pool but advances nothing
    // and draws nothing.
    void startAnimation() { m_animating = true; }
    void stopAnimation() { m_animating = false; }
    bool isAnimating() const { return m_animating; }

    // One frame: queued engine-thread functions, timers and actions (dt seconds), the pending
    // scene change, the screen draw (when screen drawing is on), the autorelease pool drained.
    void mainLoop(float dt);
    float getDeltaTime() const { return m_deltaTime; }
    unsigned int getTotalFrames() const { return m_totalFrames; }

    // Thread-safe: fn runs on the engine thread at the start of the next frame step. When the
    // queue was empty, the wake handler is called (on the calling thread) after fn is queued.
    void runOnEngineThread(std::function<void()> fn);
    // Called by runOnEngineThread from whatever thread queues the work, so that a host that
    // waits while nothing changes runs a frame step soon. It must be safe to call from any
    // thread and must not call back into the director. Empty (the default): no call.
    void setWakeHandler(std::function<void()> handler);

    // Thread-safe: the next frame may look different from the last one drawn. Input,
    // notifications, canvases drawn into and labels given new text call it; so may anything
    // else that changes the screen from outside a timer, an action or a queued function.
    void requestFrame() { m_frameRequested.store(true, std::memory_order_relaxed); }
    // Seconds of frame time until a frame step can change the screen: 0 when a frame was
    // requested, work is queued, a scene change is pending, an action runs or a timer fires on
    // every update; otherwise until the next timer fires; infinity when nothing will change by
    // itself (also while animation is stopped, unless work is queued). A host may run no frame
    // step before then unless input or another request comes, as long as its steps carry the
    // whole time that passed (timers keep their times).
    double secondsUntilFrameCanDiffer();
    // Off (the default): mainLoop draws the screen in every step. On: only in steps that ran
    // something that can change it (a request, queued work, a timer, an action, a scene
    // change) and in the first step after reset(); the screen keeps the last frame drawn.
    // A step changed only by timers, actions or queued work draws only when the frame it would
    // draw differs from the one on the screen: the scene is visited without GL first and its
    // draws compared by fingerprint (QuadRenderer::setFingerprintOnly), together with the
    // texels and uniforms they read (drawInputSerial) and the screen's place and clear colour.
    void setDrawsOnlyChangedFrames(bool enabled) { m_drawsOnlyChangedFrames = enabled; }
    bool isDrawingOnlyChangedFrames() const { return m_drawsOnlyChangedFrames; }
    // For a host that draws every step it renders but steps in between with screen drawing off
    // (the phone): on, drawn frames keep their fingerprint, and a step with screen drawing off
    // that only timers, actions or queued work changed counts as changed (didChangeLastFrame)
    // only when the frame it would draw differs from the one on the screen. Off by default.
    void setComparesUndrawnSteps(bool enabled) { m_comparesUndrawnSteps = enabled; }
    // Whether the last mainLoop drew the screen (a host presents only then).
    bool didDrawLastFrame() const { return m_drewLastFrame; }
    // For work that draws off screen and would otherwise make its step twice as long (the
    // photo's canvas): with drawsOnlyChangedFrames on, the step running now (or, between steps,
    // the next one) leaves the screen as it was, and the step after it draws. Without that
    // mode the host may present every step, so the screen is drawn as usual.
    void keepScreenThisStep() { m_keepScreen = true; }
    // Between steps: whether the next step was asked to leave the screen as it was. A host
    // that presents every step it draws (the phone) runs that step without drawing the screen
    // and draws the one after it.
    bool isScreenKeptNextStep() const { return m_keepScreen; }
    // Whether the last mainLoop ran something that can change the screen, drawn or not (a
    // host that stepped with screen drawing off then knows that a drawn frame is owed).
    bool didChangeLastFrame() const { return m_changedLastFrame; }

    // The screen: the framebuffer object the running scene draws into (0 for a window's
    // default framebuffer). mainLoop draws it only while screen drawing is on (default on).
    void setScreenFramebuffer(unsigned int framebuffer) { m_screenFramebuffer = framebuffer; }
    unsigned int getScreenFramebuffer() const { return m_screenFramebuffer; }
    // Where the view's frame sits in the screen, in pixels from the screen's bottom-left corner
    // (GL's rows): (0, 0) unless the screen is wider than the frame, when the platform centres
    // the frame and the rest of the screen shows the clear colour.
    void setScreenFrameOrigin(int x, int y) {
        m_screenFrameX = x;
        m_screenFrameY = y;
    }
    void setScreenDrawingEnabled(bool enabled) { m_screenDrawing = enabled; }
    bool isScreenDrawingEnabled() const { return m_screenDrawing; }
    // Clears the screen and draws the running scene into it now, with the world projection
    // of the visible area over the frame.
    void drawScene();
    void setClearColor(const Color4F& color) { m_clearColor = color; }
    const Color4F& getClearColor() const { return m_clearColor; }
    // Re-applies the GL state the director draws with (after a context loss).
    void setGLDefaultValues();

    // QuadRenderer counts of the last finished frame.
    int getDrawCallsLastFrame() const { return m_drawCallsLastFrame; }
    int getQuadsLastFrame() const { return m_quadsLastFrame; }

    Scheduler* getScheduler() const { return m_scheduler.get(); }
    ActionManager* getActionManager() const { return m_actionManager.get(); }
    TouchDispatcher* getTouchDispatcher() const { return m_touchDispatcher.get(); }
    // The fingers that are down; the platform feeds it, reset() forgets them.
    TouchTracker* getTouchTracker() const { return m_touchTracker.get(); }
    KeypadDispatcher* getKeypadDispatcher() const { return m_keypadDispatcher.get(); }

    // Exits and cleans up every scene at once and forgets queued work, timers, actions,
    // touch handlers, fingers down and pending changes; animation on. For hosts shutting down and
    // tests.
    void reset();

private:
    Director();
    ~Director();
    friend class TransitionFade;

    void finishRunningTransition();
    void setNextScene();
    void purge();
    void transitionFinished(TransitionFade* transition, Scene* inScene);
    void releaseWhatScreensLeft();
    // The projection of the visible area over the frame, and the running scene visited in it.
    void visitScene();
    // The fingerprint of the frame that drawScene would draw now, found without drawing.
    uint64_t fingerprintOfScene();
    uint64_t frameFingerprint(uint64_t draws) const;
    // Whether any function ran.
    bool runQueuedFunctions();

    std::unique_ptr<Scheduler> m_scheduler;
    std::unique_ptr<ActionManager> m_actionManager;
    std::unique_ptr<TouchDispatcher> m_touchDispatcher;
    std::unique_ptr<TouchTracker> m_touchTracker;
    std::unique_ptr<KeypadDispatcher> m_keypadDispatcher;
    std::unique_ptr<GLView> m_ownView;
    GLView* m_view = nullptr;

    std::vector<RefPtr<Scene>> m_scenes;  // the stack; the back is the scene to show
    RefPtr<Scene> m_runningScene;
    RefPtr<Scene> m_nextScene;
    bool m_sendCleanupToScene = false;
    bool m_ending = false;
    bool m_purgePending = false;
    bool m_screenLeft = false;  // a scene was exited for good during this frame

    double m_animationInterval = 1.0 / 60.0;
    bool m_animating = true;
    float m_deltaTime = 0.0f;
    unsigned int m_totalFrames = 0;

    unsigned int m_screenFramebuffer = 0;
    int m_screenFrameX = 0;
    int m_screenFrameY = 0;
    bool m_screenDrawing = true;
    Color4F m_clearColor = Color4F::BLACK;
    int m_drawCallsLastFrame = 0;
    int m_quadsLastFrame = 0;

    std::mutex m_queueMutex;
    std::vector<std::function<void()>> m_queue;
    std::function<void()> m_wakeHandler;  // guarded by m_queueMutex

    std::atomic<bool> m_frameRequested{true};
    unsigned long long m_notificationsSeen = 0;
    bool m_drawsOnlyChangedFrames = false;
    bool m_comparesUndrawnSteps = false;
    bool m_drewLastFrame = false;
    bool m_keepScreen = false;
    bool m_changedLastFrame = false;
    // Of the frame drawScene last drew, known while drawsOnlyChangedFrames is on.
    bool m_shownFingerprintKnown = false;
    uint64_t m_shownFingerprint = 0;
};

}  // namespace engine
