#include "engine/platform/sdl/SdlWindow.h"

#include <GLES2/gl2.h>
#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <map>

#include "engine/base/Log.h"
#include "engine/base/Mat4.h"
#include "engine/io/Image.h"
#include "engine/render/BlendFunc.h"
#include "engine/render/FrameBuffer.h"
#include "engine/render/GLProgram.h"
#include "engine/render/GLProgramCache.h"
#include "engine/render/QuadRenderer.h"

namespace engine {

struct SdlWindow::Impl {
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    struct Finger {
        int id;
        float x, y;
    };
    std::map<SDL_FingerID, Finger> fingers;
    int nextFingerId = 1;
    float mouseX = 0.0f, mouseY = 0.0f;
};

namespace {
constexpr const char* kTag = "sdl";
}  // namespace

std::unique_ptr<SdlWindow> SdlWindow::create(const Options& options) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        ENGINE_LOG_ERROR(kTag, "no video: %s", SDL_GetError());
        return nullptr;
    }
    const char* driver = SDL_GetCurrentVideoDriver();
    if (driver && (std::string(driver) == "offscreen" || std::string(driver) == "dummy")) {
        ENGINE_LOG_ERROR(kTag, "no display to open a window on (video driver \"%s\")", driver);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }

    std::unique_ptr<SdlWindow> window(new SdlWindow());
    window->m_impl = std::make_unique<Impl>();

    SDL_DisplayMode display{};
    int displayHeight = 1024;
    if (SDL_GetDesktopDisplayMode(0, &display) == 0 && display.h > 0) {
        displayHeight = display.h;
    }
    int frameWidth = options.frameWidth;
    int frameHeight = options.frameHeight;
    if (frameWidth <= 0 || frameHeight <= 0) {
        frameHeight = std::max(480, static_cast<int>(displayHeight * 0.85f));
        frameWidth = frameHeight * 3 / 4;
    }
    float zoom = options.zoom;
    if (zoom <= 0.0f) {
        zoom = std::min(1.0f, displayHeight * 0.85f / static_cast<float>(frameHeight));
    }
    window->m_frameWidth = frameWidth;
    window->m_frameHeight = frameHeight;
    window->m_zoom = zoom;

    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    const int windowWidth = std::max(1, static_cast<int>(std::lround(frameWidth * zoom)));
    const int windowHeight = std::max(1, static_cast<int>(std::lround(frameHeight * zoom)));
    window->m_impl->window =
        SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                         windowWidth, windowHeight, SDL_WINDOW_OPENGL | SDL_WINDOW_SHOWN);
    if (!window->m_impl->window) {
        ENGINE_LOG_ERROR(kTag, "window could not be created: %s", SDL_GetError());
        return nullptr;
    }
    window->m_impl->context = SDL_GL_CreateContext(window->m_impl->window);
    if (!window->m_impl->context) {
        ENGINE_LOG_ERROR(kTag, "OpenGL ES 2.0 context could not be created: %s", SDL_GetError());
        return nullptr;
    }
    SDL_GL_MakeCurrent(window->m_impl->window, window->m_impl->context);
    if (SDL_GL_SetSwapInterval(1) != 0) {
        ENGINE_LOG_DEBUG(kTag, "no vsync; the host paces frames itself");
    }
    window->m_screen = FrameBuffer::create(frameWidth, frameHeight);
    if (!window->m_screen) {
        ENGINE_LOG_ERROR(kTag, "screen frame buffer %dx%d could not be created", frameWidth,
                         frameHeight);
        return nullptr;
    }
    return window;
}

SdlWindow::~SdlWindow() {
    m_screen.reset();
    if (m_impl) {
        if (m_impl->context) {
            SDL_GL_DeleteContext(m_impl->context);
        }
        if (m_impl->window) {
            SDL_DestroyWindow(m_impl->window);
        }
    }
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

unsigned int SdlWindow::getScreenFramebuffer() const {
    return m_screen->getName();
}

void SdlWindow::setIcon(const Image& icon) {
    if (icon.isEmpty()) {
        return;
    }
    // SDL copies the pixels; the surface only borrows the image's for the call.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(
        const_cast<uint8_t*>(icon.getData()), icon.getWidth(), icon.getHeight(), 32,
        icon.getWidth() * 4, SDL_PIXELFORMAT_RGBA32);
    if (!surface) {
        ENGINE_LOG_ERROR(kTag, "window icon not set: %s", SDL_GetError());
        return;
    }
    SDL_SetWindowIcon(m_impl->window, surface);
    SDL_FreeSurface(surface);
}

void SdlWindow::pollEvents(const Callbacks& callbacks) {
    auto call = [](const std::function<void()>& fn) {
        if (fn)
            fn();
    };
    auto callTouch = [&callbacks](TouchPhase phase, int id, float x, float y) {
        if (callbacks.touch)
            callbacks.touch(phase, id, x, y);
    };
    auto goBackground = [&] {
        if (m_inBackground) {
            return;
        }
        m_inBackground = true;
        // The window will not report these fingers' ends: take them away, as a phone does.
        if (m_mouseDown) {
            m_mouseDown = false;
            callTouch(TouchPhase::Cancelled, 0, m_impl->mouseX, m_impl->mouseY);
        }
        for (const auto& [fingerId, finger] : m_impl->fingers) {
            callTouch(TouchPhase::Cancelled, finger.id, finger.x, finger.y);
        }
        m_impl->fingers.clear();
        call(callbacks.enterBackground);
    };
    auto goForeground = [&] {
        if (m_inBackground) {
            m_inBackground = false;
            call(callbacks.enterForeground);
        }
    };

    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        switch (event.type) {
            case SDL_QUIT:
                call(callbacks.quit);
                break;
            case SDL_WINDOWEVENT:
                switch (event.window.event) {
                    case SDL_WINDOWEVENT_MINIMIZED:
                    case SDL_WINDOWEVENT_FOCUS_LOST:
                        goBackground();
                        break;
                    case SDL_WINDOWEVENT_RESTORED:
                    case SDL_WINDOWEVENT_FOCUS_GAINED:
                        goForeground();
                        break;
                    case SDL_WINDOWEVENT_CLOSE:
                        call(callbacks.quit);
                        break;
                    default:
                        break;
                }
                break;
            case SDL_APP_WILLENTERBACKGROUND:
                goBackground();
                break;
            case SDL_APP_DIDENTERFOREGROUND:
                goForeground();
                break;
            case SDL_KEYDOWN:
                if (event.key.repeat) {
                    break;
                }
                switch (event.key.keysym.sym) {
                    case SDLK_ESCAPE:
                    case SDLK_BACKSPACE:
                    case SDLK_AC_BACK:
                        call(callbacks.backKey);
                        break;
                    case SDLK_MENU:
                    case SDLK_F1:
                        call(callbacks.menuKey);
                        break;
                    default:
                        break;
                }
                break;
            case SDL_MOUSEBUTTONDOWN:
                // Touch screens also produce mouse events; those come as finger events.
                if (event.button.which == SDL_TOUCH_MOUSEID ||
                    event.button.button != SDL_BUTTON_LEFT) {
                    break;
                }
                m_mouseDown = true;
                m_impl->mouseX = event.button.x / m_zoom;
                m_impl->mouseY = event.button.y / m_zoom;
                callTouch(TouchPhase::Began, 0, m_impl->mouseX, m_impl->mouseY);
                break;
            case SDL_MOUSEMOTION:
                if (event.motion.which == SDL_TOUCH_MOUSEID || !m_mouseDown) {
                    break;
                }
                m_impl->mouseX = event.motion.x / m_zoom;
                m_impl->mouseY = event.motion.y / m_zoom;
                callTouch(TouchPhase::Moved, 0, m_impl->mouseX, m_impl->mouseY);
                break;
            case SDL_MOUSEBUTTONUP:
                if (event.button.which == SDL_TOUCH_MOUSEID ||
                    event.button.button != SDL_BUTTON_LEFT || !m_mouseDown) {
                    break;
                }
                m_mouseDown = false;
                callTouch(TouchPhase::Ended, 0, event.button.x / m_zoom, event.button.y / m_zoom);
                break;
            case SDL_FINGERDOWN:
            case SDL_FINGERMOTION:
            case SDL_FINGERUP: {
                const float x = event.tfinger.x * static_cast<float>(m_frameWidth);
                const float y = event.tfinger.y * static_cast<float>(m_frameHeight);
                auto found = m_impl->fingers.find(event.tfinger.fingerId);
                if (event.type == SDL_FINGERDOWN) {
                    if (found != m_impl->fingers.end()) {
                        break;
                    }
                    const int id = m_impl->nextFingerId++;
                    m_impl->fingers[event.tfinger.fingerId] = {id, x, y};
                    callTouch(TouchPhase::Began, id, x, y);
                } else if (found != m_impl->fingers.end()) {
                    const int id = found->second.id;
                    if (event.type == SDL_FINGERMOTION) {
                        found->second.x = x;
                        found->second.y = y;
                        callTouch(TouchPhase::Moved, id, x, y);
                    } else {
                        m_impl->fingers.erase(found);
                        callTouch(TouchPhase::Ended, id, x, y);
                    }
                }
                break;
            }
            default:
                break;
        }
    }
}

void SdlWindow::present() {
    QuadRenderer& renderer = QuadRenderer::getInstance();
    renderer.flush();
    int drawableWidth = 0, drawableHeight = 0;
    SDL_GL_GetDrawableSize(m_impl->window, &drawableWidth, &drawableHeight);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, drawableWidth, drawableHeight);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);

    // The frame's texture has its bottom row first, so v = 0 at the bottom shows it upright.
    const Mat4 saved = renderer.getProjection();
    renderer.setProjection(Mat4::orthographic(0, 1, 0, 1));
    const Color4B white{255, 255, 255, 255};
    Quad quad;
    quad.bl = {0, 0, 0, white, 0, 0};
    quad.br = {1, 0, 0, white, 1, 0};
    quad.tl = {0, 1, 0, white, 0, 1};
    quad.tr = {1, 1, 0, white, 1, 1};
    renderer.drawQuad(
        quad, m_screen->getTexture(),
        GLProgramCache::getInstance().getGLProgram(GLProgram::SHADER_POSITION_TEXTURE_COLOR),
        BlendFunc::DISABLE);
    renderer.flush();
    renderer.setProjection(saved);
    SDL_GL_SwapWindow(m_impl->window);
}

}  // namespace engine
