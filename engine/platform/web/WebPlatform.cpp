#include "engine/platform/web/WebPlatform.h"

#include <GLES2/gl2.h>
#include <emscripten/emscripten.h>
#include <emscripten/eventloop.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cmath>
#include <set>

#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/events/NotificationCenter.h"
#include "engine/events/Notifications.h"
#include "engine/platform/PlatformInbox.h"
#include "engine/render/GLContext.h"
#include "engine/render/QuadRenderer.h"

namespace engine {

namespace {

constexpr const char* kTag = "WebPlatform";
// Touch identifiers are small numbers; the mouse gets one no finger has.
constexpr int kMouseId = 1 << 20;
constexpr double kFixedFrameTime = 1.0 / 60.0;
// While a change is pending (a timer), the page steps at least this often, so that every step
// carries the whole time that passed (the inbox clamps longer ones) and timers keep theirs.
constexpr double kLongestIdleWait = 0.2;

// The canvas's place in the page, in CSS pixels.
EM_JS(void, mossgrove_canvas_rect, (const char* selector, double* out), {
    var canvas = document.querySelector(UTF8ToString(selector));
    var rect = canvas ? canvas.getBoundingClientRect() : {left : 0, top : 0};
    HEAPF64[out >> 3] = rect.left;
    HEAPF64[(out >> 3) + 1] = rect.top;
});

EM_JS(void, mossgrove_game_ended, (), {
    if (Module.onGameEnded)
        Module.onGameEnded();
});

// The GL context reports itself current while the page's context is alive.
class WebGLContext : public GLContext {
public:
    explicit WebGLContext(EMSCRIPTEN_WEBGL_CONTEXT_HANDLE handle) : m_handle(handle) {}
    bool makeCurrent() override {
        return emscripten_webgl_make_context_current(m_handle) == EMSCRIPTEN_RESULT_SUCCESS;
    }
    // The browser presents what was drawn when the animation frame returns.
    void swapBuffers() override {}
    bool isCurrent() const override { return emscripten_webgl_get_current_context() == m_handle; }

private:
    EMSCRIPTEN_WEBGL_CONTEXT_HANDLE m_handle;
};

struct State {
    WebPlatform::Options options;
    PlatformInbox inbox{FrameFit::Portrait, PausedContext::Kept};
    WebGLContext* context = nullptr;
    std::function<void()> beforeFrame;
    double cssToSurface = 1.0;  // surface pixels per CSS pixel
    int width = 0;
    int height = 0;
    bool hidden = false;
    bool running = false;
    bool ended = false;
    bool mouseDown = false;
    std::set<int> fingers;  // down, mouse included
    // At most one of the two is pending: the next animation frame, or the wait for it.
    bool framePending = false;
    long frameRequest = 0;
    bool waitPending = false;
    long waitTimeout = 0;
};

State& state() {
    static State s;
    return s;
}

void fitCanvas() {
    State& s = state();
    double cssWidth = 0.0, cssHeight = 0.0;
    emscripten_get_element_css_size(s.options.canvas.c_str(), &cssWidth, &cssHeight);
    const double ratio = emscripten_get_device_pixel_ratio();
    const int width = std::max(1, static_cast<int>(std::lround(cssWidth * ratio)));
    const int height = std::max(1, static_cast<int>(std::lround(cssHeight * ratio)));
    s.cssToSurface = cssWidth > 0.0 ? width / cssWidth : ratio;
    if (width == s.width && height == s.height) {
        return;
    }
    s.width = width;
    s.height = height;
    emscripten_set_canvas_element_size(s.options.canvas.c_str(), width, height);
    s.inbox.resize(width, height);
    ENGINE_LOG_DEBUG(kTag, "surface %d x %d (%.2f device pixels per CSS pixel)", width, height,
                     ratio);
}

EM_BOOL onAnimationFrame(double nowMilliseconds, void*);

// Frames run on the browser's clock (not the fixed one) while the page is shown and has its
// context.
bool runsFrames() {
    const State& s = state();
    return s.running && !s.ended && !s.options.fixedClock && !s.hidden && !s.inbox.isContextLost();
}

void cancelFrames() {
    State& s = state();
    if (s.framePending) {
        emscripten_cancel_animation_frame(s.frameRequest);
        s.framePending = false;
    }
    if (s.waitPending) {
        emscripten_clear_timeout(s.waitTimeout);
        s.waitPending = false;
    }
}

// Input, a shown page, a new context, queued work: an animation frame soon.
void wake() {
    State& s = state();
    if (!runsFrames() || s.framePending) {
        return;
    }
    if (s.waitPending) {
        emscripten_clear_timeout(s.waitTimeout);
        s.waitPending = false;
    }
    s.framePending = true;
    s.frameRequest = emscripten_request_animation_frame(onAnimationFrame, nullptr);
}

void onWaitOver(void*) {
    state().waitPending = false;
    wake();
}

// After a frame: the next one at once while something changes (and once after a drawn frame,
// which is when the browser shows it); a wait while only a timer is to come; nothing at all
// when nothing will change by itself (input or queued work wakes the page).
void scheduleNextFrame() {
    State& s = state();
    if (!runsFrames() || s.framePending || s.waitPending) {
        return;
    }
    Director* director = Director::getInstance();
    const double until =
        director->didDrawLastFrame() ? 0.0 : director->secondsUntilFrameCanDiffer();
    if (until <= 0.0) {
        wake();
    } else if (!std::isinf(until)) {
        s.waitPending = true;
        s.waitTimeout =
            emscripten_set_timeout(onWaitOver, std::min(until, kLongestIdleWait) * 1000.0, nullptr);
    }
}

// The painted canvases keep a copy of their pixels: the context may go at any moment.
void keepCanvasesAtRest() {
    State& s = state();
    if (s.fingers.empty() && !s.inbox.isContextLost() && !s.inbox.isPaused()) {
        NotificationCenter::getInstance().postNotification(kComeToBackground);
    }
}

void fingerDown(int id) {
    state().fingers.insert(id);
}

void fingerUp(int id) {
    if (state().fingers.erase(id) > 0) {
        keepCanvasesAtRest();
    }
}

EM_BOOL onTouch(int type, const EmscriptenTouchEvent* event, void*) {
    State& s = state();
    const TouchPhase phase = type == EMSCRIPTEN_EVENT_TOUCHSTART  ? TouchPhase::Began
                             : type == EMSCRIPTEN_EVENT_TOUCHMOVE ? TouchPhase::Moved
                             : type == EMSCRIPTEN_EVENT_TOUCHEND  ? TouchPhase::Ended
                                                                  : TouchPhase::Cancelled;
    for (int i = 0; i < event->numTouches; ++i) {
        const EmscriptenTouchPoint& point = event->touches[i];
        if (!point.isChanged) {
            continue;
        }
        const int id = static_cast<int>(point.identifier);
        if (phase == TouchPhase::Began) {
            fingerDown(id);
        }
        s.inbox.touch(phase, id, static_cast<float>(point.targetX * s.cssToSurface),
                      static_cast<float>(point.targetY * s.cssToSurface));
        if (phase == TouchPhase::Ended || phase == TouchPhase::Cancelled) {
            fingerUp(id);
        }
    }
    wake();
    // Handled here: no scrolling, zooming, long-press menu or imitated mouse events.
    return EM_TRUE;
}

EM_BOOL onMouse(int type, const EmscriptenMouseEvent* event, void*) {
    State& s = state();
    double rect[2] = {0.0, 0.0};
    mossgrove_canvas_rect(s.options.canvas.c_str(), rect);
    const float x = static_cast<float>((event->clientX - rect[0]) * s.cssToSurface);
    const float y = static_cast<float>((event->clientY - rect[1]) * s.cssToSurface);
    switch (type) {
        case EMSCRIPTEN_EVENT_MOUSEDOWN:
            if (event->button != 0 || s.mouseDown) {
                return EM_FALSE;
            }
            s.mouseDown = true;
            fingerDown(kMouseId);
            s.inbox.touch(TouchPhase::Began, kMouseId, x, y);
            wake();
            return EM_TRUE;
        case EMSCRIPTEN_EVENT_MOUSEMOVE:
            if (s.mouseDown) {
                s.inbox.touch(TouchPhase::Moved, kMouseId, x, y);
                wake();
            }
            return EM_FALSE;
        case EMSCRIPTEN_EVENT_MOUSEUP:
            if (event->button != 0 || !s.mouseDown) {
                return EM_FALSE;
            }
            s.mouseDown = false;
            s.inbox.touch(TouchPhase::Ended, kMouseId, x, y);
            fingerUp(kMouseId);
            wake();
            return EM_TRUE;
        default:
            return EM_FALSE;
    }
}

EM_BOOL onKey(int, const EmscriptenKeyboardEvent* event, void*) {
    const std::string key = event->key;
    if (key == "Escape" || key == "Backspace") {
        if (!event->repeat) {
            state().inbox.key(KeypadKey::Back);
            wake();
        }
        return EM_TRUE;
    }
    if (key == "F1" || key == "ContextMenu") {
        if (!event->repeat) {
            state().inbox.key(KeypadKey::Menu);
            wake();
        }
        return EM_TRUE;
    }
    return EM_FALSE;
}

EM_BOOL onVisibility(int, const EmscriptenVisibilityChangeEvent* event, void*) {
    State& s = state();
    const bool hidden = event->hidden;
    if (!s.running || hidden == s.hidden) {
        return EM_FALSE;
    }
    s.hidden = hidden;
    if (hidden) {
        // A hidden page draws nothing and steps nothing.
        cancelFrames();
        s.inbox.pause();
    } else {
        s.inbox.resume();
        wake();
    }
    return EM_FALSE;
}

EM_BOOL onResize(int, const EmscriptenUiEvent*, void*) {
    fitCanvas();
    wake();
    return EM_FALSE;
}

EM_BOOL onContextLost(int, const void*, void*) {
    State& s = state();
    ENGINE_LOG_DEBUG(kTag, "the WebGL context was lost");
    // Touches that were down will not be followed through.
    for (int id : s.fingers) {
        s.inbox.touch(TouchPhase::Cancelled, id, 0.0f, 0.0f);
    }
    s.fingers.clear();
    s.mouseDown = false;
    // Nothing can be read from it any more: canvases come back from their copies at rest.
    s.inbox.contextLost(false);
    cancelFrames();
    // Asks the browser to restore the context.
    return EM_TRUE;
}

EM_BOOL onContextRestored(int, const void*, void*) {
    ENGINE_LOG_DEBUG(kTag, "the WebGL context is back");
    state().inbox.contextRestored();
    wake();
    return EM_TRUE;
}

void afterFrame() {
    State& s = state();
    if (Director::getInstance()->isEnding() && !s.ended) {
        s.inbox.frame(0.0);
        s.ended = true;
        mossgrove_game_ended();
    }
}

EM_BOOL onAnimationFrame(double nowMilliseconds, void*) {
    State& s = state();
    s.framePending = false;
    if (!runsFrames()) {
        return EM_FALSE;
    }
    if (s.beforeFrame) {
        s.beforeFrame();
    }
    s.inbox.frameAt(nowMilliseconds / 1000.0);
    afterFrame();
    scheduleNextFrame();
    // One frame per request.
    return EM_FALSE;
}

}  // namespace

bool WebPlatform::start(const Options& options) {
    State& s = state();
    s.options = options;
    const char* canvas = s.options.canvas.c_str();
    EmscriptenWebGLContextAttributes attributes;
    emscripten_webgl_init_context_attributes(&attributes);
    attributes.majorVersion = 1;
    attributes.minorVersion = 0;
    attributes.alpha = EM_FALSE;
    attributes.depth = EM_FALSE;
    attributes.stencil = EM_FALSE;
    // The same pixels as the other hosts: no multisampling.
    attributes.antialias = EM_FALSE;
    attributes.preserveDrawingBuffer = EM_FALSE;
    const EMSCRIPTEN_WEBGL_CONTEXT_HANDLE handle =
        emscripten_webgl_create_context(canvas, &attributes);
    if (handle <= 0) {
        ENGINE_LOG_ERROR(kTag, "no WebGL context on %s", canvas);
        return false;
    }
    s.context = new WebGLContext(handle);  // for the life of the page
    s.context->makeCurrent();

    Director::getInstance()->setScreenFramebuffer(0);
    // On the browser's clock only frames that can differ are drawn (an animation frame that
    // draws nothing leaves the last picture on the page); the fixed clock draws as it always did.
    Director::getInstance()->setDrawsOnlyChangedFrames(!s.options.fixedClock);
    Director::getInstance()->setWakeHandler(wake);
    s.inbox.contextRestored();
    fitCanvas();
    Director::getInstance()->startAnimation();

    emscripten_set_touchstart_callback(canvas, nullptr, EM_FALSE, onTouch);
    emscripten_set_touchmove_callback(canvas, nullptr, EM_FALSE, onTouch);
    emscripten_set_touchend_callback(canvas, nullptr, EM_FALSE, onTouch);
    emscripten_set_touchcancel_callback(canvas, nullptr, EM_FALSE, onTouch);
    emscripten_set_mousedown_callback(canvas, nullptr, EM_FALSE, onMouse);
    // Moves and the release are followed outside the canvas too.
    emscripten_set_mousemove_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_FALSE, onMouse);
    emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_FALSE, onMouse);
    emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_FALSE, onKey);
    emscripten_set_visibilitychange_callback(nullptr, EM_FALSE, onVisibility);
    emscripten_set_resize_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_FALSE, onResize);
    emscripten_set_webglcontextlost_callback(canvas, nullptr, EM_FALSE, onContextLost);
    emscripten_set_webglcontextrestored_callback(canvas, nullptr, EM_FALSE, onContextRestored);
    return true;
}

void WebPlatform::run(const std::function<bool()>& launch) {
    State& s = state();
    if (!launch()) {
        ENGINE_LOG_ERROR(kTag, "the launch did not succeed");
        s.ended = true;
        mossgrove_game_ended();
        return;
    }
    s.running = true;
    wake();
}

void WebPlatform::step(int frames) {
    State& s = state();
    Director* director = Director::getInstance();
    for (int i = 0; i < frames && !s.ended; ++i) {
        if (s.beforeFrame) {
            s.beforeFrame();
        }
        // Software GL pays for every pixel: of a run of frames only the last is put on the
        // screen (what is drawn off screen, the canvases, is drawn on every frame).
        director->setScreenDrawingEnabled(i == frames - 1);
        s.inbox.frame(kFixedFrameTime);
        afterFrame();
    }
    director->setScreenDrawingEnabled(true);
}

std::string WebPlatform::readScreen(int* width, int* height) {
    State& s = state();
    *width = s.width;
    *height = s.height;
    std::string pixels(static_cast<size_t>(s.width) * s.height * 4, '\0');
    if (s.inbox.isContextLost()) {
        return pixels;
    }
    // The browser clears what it has shown, so the screen is drawn again first.
    Director::getInstance()->drawScene();
    QuadRenderer::getInstance().flush();
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, s.width, s.height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    // GL's row 0 is the bottom row.
    const size_t stride = static_cast<size_t>(s.width) * 4;
    for (int top = 0, bottom = s.height - 1; top < bottom; ++top, --bottom) {
        std::swap_ranges(pixels.begin() + static_cast<std::ptrdiff_t>(top * stride),
                         pixels.begin() + static_cast<std::ptrdiff_t>((top + 1) * stride),
                         pixels.begin() + static_cast<std::ptrdiff_t>(bottom * stride));
    }
    return pixels;
}

void WebPlatform::backKey() {
    state().inbox.key(KeypadKey::Back);
    wake();
}

void WebPlatform::setBeforeFrame(std::function<void()> hook) {
    state().beforeFrame = std::move(hook);
}

PlatformInbox& WebPlatform::inbox() {
    return state().inbox;
}

}  // namespace engine
