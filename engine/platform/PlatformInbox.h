#pragma once

#include "engine/input/KeypadDispatcher.h"
#include "engine/input/TouchPhase.h"
#include "engine/platform/FrameFit.h"

namespace engine {

// What becomes of the host's graphics context while the app is paused.
//  - Kept: a desktop window or a headless context; it is there again at resume.
//  - MayBeLost: a phone; the host learns only afterwards whether it lived (a new surface is
//    created, or the next frame simply comes).
enum class PausedContext { Kept, MayBeLost };

// The one way into the engine from a host. Every host (the headless runner, the desktop
// window, the phone, a browser) owns one inbox and translates what its system tells it into
// these calls, with plain values; the inbox does the rest the same way for all of them: the
// frame clock, the fitting of the frame to the surface, touches into world points, keys, the
// order of the lifecycle notifications and hooks, and the reload of the graphics after a
// context loss. It knows no window system, no GL binding and no JNI.
//
// Every call comes on the engine thread. Calls that touch GL (frame, pause, contextLost with
// the context still current, contextRestored) need the host's context current. One inbox at
// a time: it drives the director, the application and the notification centre singletons.
//
// Input, a resize, a resume and a new context each ask the director for a frame
// (Director::requestFrame), so a host that draws only frames that can differ draws after them.
//
// A typical host:
//   inbox.contextRestored();        // its first context is current: the graphics are loaded
//   inbox.resize(width, height);    // before the application launches: it reads the frame
//   application launch
//   loop: inbox.touch(...), inbox.key(...), inbox.frame(secondsSinceLastFrame)
class PlatformInbox {
public:
    // The step of the first frame, and of the first frame after a pause or a context loss,
    // whatever the host measured.
    static constexpr double kFirstFrameTime = 1.0 / 60.0;
    // The longest step one frame may take, however long the host stalled.
    static constexpr double kMaxFrameTime = 0.25;

    explicit PlatformInbox(FrameFit fit = FrameFit::Portrait,
                           PausedContext pausedContext = PausedContext::Kept)
        : m_fit(fit), m_pausedContext(pausedContext) {}
    PlatformInbox(const PlatformInbox&) = delete;
    PlatformInbox& operator=(const PlatformInbox&) = delete;

    // The host's drawing surface is width x height pixels (a new surface, or a window resized).
    // Fits the game's frame to it (FrameFit) and tells the director's view the frame size and
    // where the frame sits on the screen. A size that is not positive is refused with a log
    // line and changes nothing.
    void resize(int width, int height);
    // The frame on the surface, in surface pixels; empty before the first resize.
    const FrameArea& getFrameArea() const { return m_area; }
    int getSurfaceWidth() const { return m_surfaceWidth; }
    int getSurfaceHeight() const { return m_surfaceHeight; }

    // One director frame. dt is the host's time since its previous frame, in seconds: it is
    // clamped to [0, kMaxFrameTime] (a clock stepping back runs nothing backwards; NaN is 0),
    // and replaced by kFirstFrameTime for the first frame and the first after a pause or a
    // context loss. Nothing runs before the first resize or while the context is lost.
    void frame(double dt);
    // frame() for hosts that read a clock: the step is the time since the previous call
    // (seconds on a monotonic clock).
    void frameAt(double nowSeconds);

    // One finger, in surface pixels, origin top-left, y down. A finger that comes down in the
    // bars beside the frame (or beyond them) is ignored; the rest is mapped into the frame,
    // wherever it goes afterwards, and passed to the
    // director's TouchTracker (which ignores a begin for an id that is down and every other
    // phase for an id that is not).
    void touch(TouchPhase phase, int id, float x, float y);
    // The back or menu key, to the director's KeypadDispatcher.
    void key(KeypadKey key);

    // The app leaves the screen. Fingers still down are cancelled; while the context is still
    // current "event_come_to_background" is posted (canvases keep their pixels); then the
    // application's enter-background hook is called. A second pause changes nothing.
    void pause();
    // The app is back: the application's enter-foreground hook, then, once the context is
    // known to be there, "event_come_to_foreground" (canvases rebuild and put their pixels
    // back). With a Kept context that is at once; after contextLost it is at contextRestored,
    // once the graphics are made again; with a MayBeLost context it is at whichever comes
    // first of contextRestored (a new context) and the next frame (the old one lived), before
    // that frame runs. Without a pause before it, nothing happens.
    void resume();

    // The context is going or gone. With stillCurrent (a surface about to go, a simulated
    // loss) "event_come_to_background" is posted first, unless a pause already did, so
    // canvases keep their pixels. A host that only learns of the loss afterwards (a browser)
    // passes false: canvases then come back cleared. Frames stop until contextRestored.
    void contextLost(bool stillCurrent);
    // A new context is current (the first one of the process too, with no loss before it).
    // The engine's graphics are brought into it: a new context generation, the drawing state
    // cache forgotten, the shader programs and the textures made again (the default programs
    // loaded the first time), the director's drawing defaults with an opaque black clear
    // colour; then, after a loss and unless paused, "event_come_to_foreground". While paused
    // that notification waits for resume, so it always follows the foreground hook.
    void contextRestored();

    bool isPaused() const { return m_paused; }
    bool isContextLost() const { return m_contextLost; }

private:
    void postBackground();
    void postForegroundIfOwed();

    FrameFit m_fit;
    PausedContext m_pausedContext;
    FrameArea m_area;
    int m_surfaceWidth = 0;
    int m_surfaceHeight = 0;
    bool m_paused = false;
    bool m_contextLost = false;
    bool m_hadContext = false;
    // "event_come_to_background" was posted and no foreground since.
    bool m_canvasesKept = false;
    // Canvases were told to keep their pixels or lost their frame buffers: they must hear
    // "event_come_to_foreground" once the context is there.
    bool m_foregroundOwed = false;
    // Paused with a MayBeLost context and no new context since.
    bool m_contextUncertain = false;
    // Resumed with a context that may have died: the next frame proves it lived.
    bool m_foregroundAtNextFrame = false;
    bool m_clockRestarts = true;
    bool m_hasLastFrameTime = false;
    double m_lastFrameTime = 0.0;
};

}  // namespace engine
