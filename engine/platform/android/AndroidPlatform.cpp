#include "engine/platform/android/AndroidPlatform.h"

#include <algorithm>

#include "engine/director/Application.h"
#include "engine/director/Director.h"
#include "engine/director/GLView.h"
#include "engine/events/NotificationCenter.h"
#include "engine/input/KeypadDispatcher.h"

namespace engine {

namespace {

constexpr double FIRST_FRAME_TIME = 1.0 / 60.0;

bool s_hasLastFrame = false;
double s_lastFrame = 0.0;

}  // namespace

void AndroidPlatform::onDrawFrame(double nowSeconds) {
    // The renderer may draw before its first surface-created call has made the application.
    if (!Application::getInstance()) {
        return;
    }
    double dt = FIRST_FRAME_TIME;
    if (s_hasLastFrame) {
        // A long stall (the process frozen in the background, a debugger) must not
        // fast-forward the game, and a clock that steps back must not run it backwards.
        dt = std::clamp(nowSeconds - s_lastFrame, 0.0, MAX_FRAME_TIME);
    }
    s_lastFrame = nowSeconds;
    s_hasLastFrame = true;
    Director::getInstance()->mainLoop(static_cast<float>(dt));
}

void AndroidPlatform::onTouchesBegin(int count, const int ids[], const float xs[],
                                     const float ys[]) {
    Director::getInstance()->getOpenGLView()->handleTouchesBegin(count, ids, xs, ys);
}

void AndroidPlatform::onTouchesMove(int count, const int ids[], const float xs[],
                                    const float ys[]) {
    Director::getInstance()->getOpenGLView()->handleTouchesMove(count, ids, xs, ys);
}

void AndroidPlatform::onTouchesEnd(int count, const int ids[], const float xs[], const float ys[]) {
    Director::getInstance()->getOpenGLView()->handleTouchesEnd(count, ids, xs, ys);
}

void AndroidPlatform::onTouchesCancel(int count, const int ids[], const float xs[],
                                      const float ys[]) {
    Director::getInstance()->getOpenGLView()->handleTouchesCancel(count, ids, xs, ys);
}

bool AndroidPlatform::onKeyDown(int keyCode) {
    KeypadDispatcher* keypad = Director::getInstance()->getKeypadDispatcher();
    switch (keyCode) {
        case KEYCODE_BACK:
            keypad->dispatchKeypadMessage(KeypadKey::Back);
            return true;
        case KEYCODE_MENU:
            keypad->dispatchKeypadMessage(KeypadKey::Menu);
            return true;
        default:
            // Volume and the rest belong to the system.
            return false;
    }
}

void AndroidPlatform::onPause() {
    // Canvases read their pixels back now: once the host has paused, its context may be gone
    // before the engine runs again.
    NotificationCenter::getInstance().postNotification("event_come_to_background");
    if (Application* application = Application::getInstance()) {
        application->applicationDidEnterBackground();
    }
    // The time spent paused is not game time.
    resetFrameClock();
}

void AndroidPlatform::onResume() {
    if (Application* application = Application::getInstance()) {
        application->applicationWillEnterForeground();
    }
}

void AndroidPlatform::resetFrameClock() {
    s_hasLastFrame = false;
    s_lastFrame = 0.0;
}

}  // namespace engine
