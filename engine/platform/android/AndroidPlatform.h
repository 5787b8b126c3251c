#pragma once

#include "engine/platform/PlatformInbox.h"

namespace engine {

// What a phone host does on its GL thread (the engine thread there), without JNI: it turns the
// host renderer's calls into the inbox's (the game's native entries forward to one instance).
// Every call comes with the host's GL context current, except that a surface may be gone
// between onPause and the next onSurfaceCreated.
//
// The phone's context usually dies while the app is paused, but the host only learns of it
// when a new surface is created; so after a resume the foreground notification waits for the
// first of onSurfaceCreated (a new context, loaded first) and onDrawFrame (the old one lived).
//
// Frames only when something changes. The host renders on request only (a GLSurfaceView in
// render-when-dirty mode): every frame it renders is swapped onto the screen, and what its
// buffer holds before the frame is undefined, so onDrawFrame always draws. The platform answers
// each step with what the host should do next (FrameWait): render at once (something runs),
// wake for an idle step after some milliseconds (a timer is due later), or wait for input.
// An idle step (onIdle) runs on the GL thread without rendering: it advances the frame clock
// and the timers with screen drawing off, so the steps carry the whole time that passed (the
// inbox clamps longer ones) and timers keep their exact times; when that step changed what
// the screen shows (the director compares the frame it would draw with the one shown, see
// Director::setComparesUndrawnSteps), or a change is due at once, it answers "render at once".
// A timer that only counts thus costs no render. Idle wakes come at least every
// kLongestIdleWait while a change is pending.
//
// Off-screen work that asks for a step of its own (Director::keepScreenThisStep between steps:
// the photo's canvas, drawn and read back) gets one: the answer is "an idle step at once", that
// step runs the work with screen drawing off, and the frame rendered after it draws the screen.
// So a frame step never pays for both. The host asks for its next move after input too
// (FramePacer), since input is what asks for such work.
class AndroidPlatform {
public:
    // Android key codes that mean something to the engine.
    static constexpr int KEYCODE_BACK = 4;
    static constexpr int KEYCODE_MENU = 82;

    // Answers of the frame steps, in milliseconds: the host's next move.
    static constexpr long long kRenderNow = 0;
    static constexpr long long kWaitForInput = -1;  // or for work queued from another thread
    static constexpr long long kIdleStepNow = -2;   // off-screen work: an idle step at once
    static constexpr double kLongestIdleWait = 0.2;

    // Sets the director up for this host's steps (Director::setComparesUndrawnSteps), and
    // back when it goes.
    AndroidPlatform();
    ~AndroidPlatform();
    AndroidPlatform(const AndroidPlatform&) = delete;
    AndroidPlatform& operator=(const AndroidPlatform&) = delete;

    // A drawing surface of width x height pixels was created with a new context (the first of
    // the process, or one after a loss): the engine's graphics are loaded into it and the frame
    // is fitted to it. Returns true the first time, when the host's application is still to be
    // made.
    bool onSurfaceCreated(int width, int height);
    // One frame, drawn, nowSeconds on a monotonic clock; the inbox makes the step of it.
    // Nothing runs before the first surface. Returns nextFrameWait().
    long long onDrawFrame(double nowSeconds);
    // An idle step at nowSeconds, drawing nothing (see above); kRenderNow when it changed what
    // shows, ran off-screen work, or left a change due at once, and (without stepping) when a
    // frame is owed now or before the first frame after a surface or a resume (only a rendered
    // frame shows that the context is there). Nothing runs, and kWaitForInput comes back, before
    // the first surface and while paused.
    long long onIdle(double nowSeconds);
    // What the host should do after the last step or input: kRenderNow, kWaitForInput,
    // kIdleStepNow, or an idle step after that many milliseconds (1 to kLongestIdleWait * 1000).
    long long nextFrameWait();

    // Touches in surface pixels, origin top-left, y down, each finger in turn.
    void onTouches(TouchPhase phase, int count, const int ids[], const float xs[],
                   const float ys[]);
    // Back and menu go to the engine; true for them, false for any other key (the system's).
    bool onKeyDown(int keyCode);

    // The surface is about to go (the context still current) / the activity is back.
    void onPause() { m_inbox.pause(); }
    void onResume() {
        m_inbox.resume();
        m_renderedSinceResume = false;
    }

    PlatformInbox& getInbox() { return m_inbox; }

private:
    PlatformInbox m_inbox;
    bool m_hadSurface = false;
    bool m_renderedSinceResume = false;
    double m_lastStepTime = 0.0;
};

}  // namespace engine
