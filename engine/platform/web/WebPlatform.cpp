#include "engine/platform/web/WebPlatform.h"

#include <GLES2/gl2.h>
#include <emscripten/emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <vector>

#include "engine/base/Log.h"
#include "engine/director/Application.h"
#include "engine/director/Director.h"
#include "engine/director/GLView.h"
#include "engine/events/NotificationCenter.h"
#include "engine/input/KeypadDispatcher.h"
#include "engine/render/GLContext.h"
#include "engine/render/GLProgramCache.h"
#include "engine/render/QuadRenderer.h"
#include "engine/render/TextureCache.h"

namespace engine {

namespace {

constexpr const char* kTag = "WebPlatform";
// Touch identifiers are small numbers; the mouse gets one no finger has.
constexpr int kMouseId = 1 << 20;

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
    WebGLContext* context = nullptr;
    Application* application = nullptr;
    std::function<bool()> beforeFrame;
    double lastFrame = -1.0;
    double cssToFrame = 1.0;  // frame pixels per CSS pixel
    int width = 0;
    int height = 0;
    bool contextLost = false;
    bool hidden = false;
    bool ended = false;
    bool mouseDown = false;
    std::set<int> fingers;  // down, mouse included
};

State& state() {
    static State s;
    return s;
}

GLView* view() {
    return Director::getInstance()->getOpenGLView();
}

// The painted canvases keep a copy of their pixels: the context may go at any moment.
void keepCanvases() {
    if (!state().contextLost) {
        NotificationCenter::getInstance().postNotification("event_come_to_background");
    }
}

void fitCanvas() {
    State& s = state();
    double cssWidth = 0.0, cssHeight = 0.0;
    emscripten_get_element_css_size(s.options.canvas.c_str(), &cssWidth, &cssHeight);
    const double ratio = emscripten_get_device_pixel_ratio();
    const int width = std::max(1, static_cast<int>(std::lround(cssWidth * ratio)));
    const int height = std::max(1, static_cast<int>(std::lround(cssHeight * ratio)));
    s.cssToFrame = cssWidth > 0.0 ? width / cssWidth : ratio;
    if (width == s.width && height == s.height) {
        return;
    }
    s.width = width;
    s.height = height;
    emscripten_set_canvas_element_size(s.options.canvas.c_str(), width, height);
    view()->setFrameSize(static_cast<float>(width), static_cast<float>(height));
    ENGINE_LOG_DEBUG(kTag, "frame %d x %d (%.2f device pixels per CSS pixel)", width, height,
                     ratio);
}

using TouchHandler = void (GLView::*)(int, const int[], const float[], const float[]);

void forwardTouch(TouchHandler handler, int id, float x, float y) {
    (view()->*handler)(1, &id, &x, &y);
}

void afterFingerLifted(int id) {
    State& s = state();
    s.fingers.erase(id);
    if (s.fingers.empty()) {
        keepCanvases();
    }
}

EM_BOOL onTouch(int type, const EmscriptenTouchEvent* event, void*) {
    State& s = state();
    std::vector<int> ids;
    std::vector<float> xs, ys;
    for (int i = 0; i < event->numTouches; ++i) {
        const EmscriptenTouchPoint& point = event->touches[i];
        if (!point.isChanged) {
            continue;
        }
        ids.push_back(static_cast<int>(point.identifier));
        xs.push_back(static_cast<float>(point.targetX * s.cssToFrame));
        ys.push_back(static_cast<float>(point.targetY * s.cssToFrame));
    }
    const int count = static_cast<int>(ids.size());
    switch (type) {
        case EMSCRIPTEN_EVENT_TOUCHSTART:
            s.fingers.insert(ids.begin(), ids.end());
            view()->handleTouchesBegin(count, ids.data(), xs.data(), ys.data());
            break;
        case EMSCRIPTEN_EVENT_TOUCHMOVE:
            view()->handleTouchesMove(count, ids.data(), xs.data(), ys.data());
            break;
        case EMSCRIPTEN_EVENT_TOUCHEND:
            view()->handleTouchesEnd(count, ids.data(), xs.data(), ys.data());
            for (int id : ids) {
                afterFingerLifted(id);
            }
            break;
        default:
            view()->handleTouchesCancel(count, ids.data(), xs.data(), ys.data());
            for (int id : ids) {
                afterFingerLifted(id);
            }
            break;
    }
    // Handled here: no scrolling, zooming, long-press menu or imitated mouse events.
    return EM_TRUE;
}

EM_BOOL onMouse(int type, const EmscriptenMouseEvent* event, void*) {
    State& s = state();
    double rect[2] = {0.0, 0.0};
    mossgrove_canvas_rect(s.options.canvas.c_str(), rect);
    const float x = static_cast<float>((event->clientX - rect[0]) * s.cssToFrame);
    const float y = static_cast<float>((event->clientY - rect[1]) * s.cssToFrame);
    switch (type) {
        case EMSCRIPTEN_EVENT_MOUSEDOWN:
            if (event->button != 0 || s.mouseDown) {
                return EM_FALSE;
            }
            s.mouseDown = true;
            s.fingers.insert(kMouseId);
            forwardTouch(&GLView::handleTouchesBegin, kMouseId, x, y);
            return EM_TRUE;
        case EMSCRIPTEN_EVENT_MOUSEMOVE:
            if (s.mouseDown) {
                forwardTouch(&GLView::handleTouchesMove, kMouseId, x, y);
            }
            return EM_FALSE;
        case EMSCRIPTEN_EVENT_MOUSEUP:
            if (event->button != 0 || !s.mouseDown) {
                return EM_FALSE;
            }
            s.mouseDown = false;
            forwardTouch(&GLView::handleTouchesEnd, kMouseId, x, y);
            afterFingerLifted(kMouseId);
            return EM_TRUE;
        default:
            return EM_FALSE;
    }
}

EM_BOOL onKey(int, const EmscriptenKeyboardEvent* event, void*) {
    const std::string key = event->key;
    if (key == "Escape" || key == "Backspace") {
        if (!event->repeat) {
            WebPlatform::backKey();
        }
        return EM_TRUE;
    }
    if (key == "F1" || key == "ContextMenu") {
        if (!event->repeat) {
            Director::getInstance()->getKeypadDispatcher()->dispatchKeypadMessage(KeypadKey::Menu);
        }
        return EM_TRUE;
    }
    return EM_FALSE;
}

EM_BOOL onVisibility(int, const EmscriptenVisibilityChangeEvent* event, void*) {
    State& s = state();
    if (!s.application || static_cast<bool>(event->hidden) == s.hidden) {
        return EM_FALSE;
    }
    s.hidden = event->hidden;
    if (s.hidden) {
        keepCanvases();
        s.application->applicationDidEnterBackground();
    } else {
        // Time spent hidden is not played.
        s.lastFrame = -1.0;
        s.application->applicationWillEnterForeground();
    }
    return EM_FALSE;
}

EM_BOOL onResize(int, const EmscriptenUiEvent*, void*) {
    fitCanvas();
    return EM_FALSE;
}

EM_BOOL onContextLost(int, const void*, void*) {
    ENGINE_LOG_DEBUG(kTag, "the WebGL context was lost");
    state().contextLost = true;
    // Touches that were down will not be followed through.
    view()->resetTouches();
    state().fingers.clear();
    state().mouseDown = false;
    // Asks the browser to restore the context.
    return EM_TRUE;
}

EM_BOOL onContextRestored(int, const void*, void*) {
    ENGINE_LOG_DEBUG(kTag, "the WebGL context is back");
    State& s = state();
    s.contextLost = false;
    // Every GL name of the old context is gone; nothing may delete it in the new one.
    GLContext::newContextBegan();
    QuadRenderer::getInstance().invalidateStateCache();
    GLProgramCache::getInstance().reloadAllGLPrograms();
    TextureCache::getInstance().reloadAllTextures();
    // Render textures re-create their frame buffers and put their kept pixels back.
    NotificationCenter::getInstance().postNotification("event_come_to_foreground");
    Director* director = Director::getInstance();
    director->setGLDefaultValues();
    return EM_TRUE;
}

void runFrame(double dt) {
    State& s = state();
    Director* director = Director::getInstance();
    director->mainLoop(static_cast<float>(dt));
    if (director->isEnding() && !s.ended) {
        director->mainLoop(0.0f);
        s.ended = true;
        mossgrove_game_ended();
    }
}

EM_BOOL onAnimationFrame(double nowMilliseconds, void*) {
    State& s = state();
    if (s.ended) {
        return EM_FALSE;
    }
    if (s.contextLost || s.options.fixedClock) {
        return EM_TRUE;
    }
    const double now = nowMilliseconds / 1000.0;
    // A long stall (a hidden page, a debugger) must not fast-forward the game, and a clock that
    // steps back must not run it backwards.
    const double dt = s.lastFrame < 0.0
                          ? WebPlatform::FIRST_FRAME_TIME
                          : std::clamp(now - s.lastFrame, 0.0, WebPlatform::MAX_FRAME_TIME);
    s.lastFrame = now;
    if (s.beforeFrame && !s.beforeFrame()) {
        return EM_TRUE;
    }
    runFrame(dt);
    return EM_TRUE;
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

    fitCanvas();
    GLProgramCache::getInstance().loadDefaultGLPrograms();
    Director* director = Director::getInstance();
    director->setScreenFramebuffer(0);
    director->setGLDefaultValues();
    director->startAnimation();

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

void WebPlatform::run(Application& application) {
    State& s = state();
    s.application = &application;
    if (!application.applicationDidFinishLaunching()) {
        ENGINE_LOG_ERROR(kTag, "the launch did not succeed");
        s.ended = true;
        mossgrove_game_ended();
        return;
    }
    emscripten_request_animation_frame_loop(onAnimationFrame, nullptr);
}

void WebPlatform::step(int frames) {
    State& s = state();
    Director* director = Director::getInstance();
    for (int i = 0; i < frames && !s.ended && !s.contextLost; ++i) {
        if (s.beforeFrame) {
            s.beforeFrame();
        }
        // Software GL pays for every pixel: of a run of frames only the last is put on the
        // screen (what is drawn off screen, the canvases, is drawn on every frame).
        director->setScreenDrawingEnabled(i == frames - 1);
        runFrame(FIRST_FRAME_TIME);
    }
    director->setScreenDrawingEnabled(true);
}

std::string WebPlatform::readScreen(int* width, int* height) {
    State& s = state();
    *width = s.width;
    *height = s.height;
    std::string pixels(static_cast<size_t>(s.width) * s.height * 4, '\0');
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
    Director::getInstance()->getKeypadDispatcher()->dispatchKeypadMessage(KeypadKey::Back);
}

void WebPlatform::setBeforeFrame(std::function<bool()> hook) {
    state().beforeFrame = std::move(hook);
}

}  // namespace engine
