#include "engine/platform/android/AndroidPlatform.h"

#include "engine/input/KeypadDispatcher.h"

namespace engine {

AndroidPlatform::AndroidPlatform() : m_inbox(FrameFit::Portrait, PausedContext::MayBeLost) {}

bool AndroidPlatform::onSurfaceCreated(int width, int height) {
    m_inbox.contextRestored();
    m_inbox.resize(width, height);
    const bool first = !m_hadSurface;
    m_hadSurface = true;
    return first;
}

void AndroidPlatform::onDrawFrame(double nowSeconds) {
    m_inbox.frameAt(nowSeconds);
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
