#include "engine/platform/android/AndroidPlatform.h"

#include <algorithm>
#include <cmath>

#include "engine/director/Director.h"
#include "engine/input/KeypadDispatcher.h"

namespace engine {

AndroidPlatform::AndroidPlatform() : m_inbox(FrameFit::Portrait, PausedContext::MayBeLost) {
    // Idle steps run timers with screen drawing off; one that only counted asks for no render.
    Director::getInstance()->setComparesUndrawnSteps(true);
}

AndroidPlatform::~AndroidPlatform() {
    Director::getInstance()->setComparesUndrawnSteps(false);
}

bool AndroidPlatform::onSurfaceCreated(int width, int height) {
    m_inbox.contextRestored();
    m_inbox.resize(width, height);
    // The new surface is shown only by a rendered frame.
    m_renderedSinceResume = false;
    const bool first = !m_hadSurface;
    m_hadSurface = true;
    return first;
}

long long AndroidPlatform::onDrawFrame(double nowSeconds) {
    if (!m_hadSurface) {
        return kWaitForInput;
    }
    // The host swaps whatever this frame leaves in its buffer: it must be a whole picture.
    Director::getInstance()->requestFrame();
    m_inbox.frameAt(nowSeconds);
    m_lastStepTime = nowSeconds;
    m_renderedSinceResume = true;
    return nextFrameWait();
}

long long AndroidPlatform::onIdle(double nowSeconds) {
    if (!m_hadSurface || m_inbox.isPaused()) {
        return kWaitForInput;
    }
    if (!m_renderedSinceResume || m_inbox.isContextLost()) {
        return kRenderNow;
    }
    Director* director = Director::getInstance();
    // Off-screen work that asked for a step of its own runs in this one, and the frame after it
    // draws whatever the work changed. A frame owed now (input, a request, queued work, a
    // running action) is stepped by the frame that draws it. A timer that falls due is fired
    // here: the director compares the frame it would give with the one on the screen, so a
    // timer that only counts costs no render.
    const bool offScreenWork = director->isScreenKeptNextStep();
    if (!offScreenWork && director->secondsUntilFrameCanDiffer() <= 0.0) {
        return kRenderNow;
    }
    const bool drawing = director->isScreenDrawingEnabled();
    director->setScreenDrawingEnabled(false);
    m_inbox.frameAt(nowSeconds);
    director->setScreenDrawingEnabled(drawing);
    m_lastStepTime = nowSeconds;
    if (offScreenWork || director->didChangeLastFrame()) {
        // Drawn by the next frame, which then counts as changed.
        director->requestFrame();
        return kRenderNow;
    }
    return nextFrameWait();
}

long long AndroidPlatform::nextFrameWait() {
    if (!m_hadSurface || m_inbox.isPaused() || m_inbox.isContextLost()) {
        return kWaitForInput;
    }
    Director* director = Director::getInstance();
    // Before the first frame after a surface or a resume, a render comes first (see onIdle).
    if (m_renderedSinceResume && director->isScreenKeptNextStep()) {
        return kIdleStepNow;
    }
    const double until = director->secondsUntilFrameCanDiffer();
    if (until <= 0.0) {
        return kRenderNow;
    }
    if (std::isinf(until)) {
        // Nothing is timed, so no step needs to carry the time until input comes.
        return kWaitForInput;
    }
    const double wait = std::min(until, kLongestIdleWait);
    return std::max(1LL, static_cast<long long>(std::ceil(wait * 1000.0)));
}

void AndroidPlatform::onTouches(TouchPhase phase, int count, const int ids[], const float xs[],
                                const float ys[]) {
    for (int i = 0; i < count; ++i) {
        m_inbox.touch(phase, ids[i], xs[i], ys[i]);
    }
}

bool AndroidPlatform::onKeyDown(int keyCode) {
    switch (keyCode) {
        case KEYCODE_BACK:
            m_inbox.key(KeypadKey::Back);
            return true;
        case KEYCODE_MENU:
            m_inbox.key(KeypadKey::Menu);
            return true;
        default:
            // Volume and the rest belong to the system.
            return false;
    }
}

}  // namespace engine
