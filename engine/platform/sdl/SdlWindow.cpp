/*
 * Opens an SDL window with an OpenGL ES context and runs the game in it, one turn of the loop at a
 * time. The director draws into an off-screen frame buffer of fixed size, and presenting scales
 * the game's part of it into whatever size the window has. Each turn passes SDL's events through
 * the translator into the inbox, steps one frame, presents it if needed, and works out how long
 * the next turn may wait. Presenting and touch mapping share one fitting function, so a press
 * lands on what is seen under it. GL work needs the context made during creation.
 */
#include "engine/platform/sdl/SdlWindow.h"

#include <GLES2/gl2.h>
#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/base/Mat4.h"
#include "engine/director/Director.h"
#include "engine/io/Image.h"
#include "engine/platform/sdl/SdlEvents.h"
#include "engine/render/BlendFunc.h"
#include "engine/render/FrameBuffer.h"
#include "engine/render/GLProgram.h"
#include "engine/render/GLProgramCache.h"
#include "engine/render/QuadRenderer.h"

namespace engine {

// Keeps SDL's types out of the header. Both pointers are owned here and released by ~SdlWindow();
// they stay null until create() has made them.
struct SdlWindow::Impl {
    Impl(float zoom, int width, int height) : events(zoom, width, height) {}

    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    SdlEventTranslator events;
};

namespace {
constexpr const char* kTag = "sdl";
}  // namespace

std::unique_ptr<SdlWindow> SdlWindow::create(const Options& options) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        ENGINE_LOG_ERROR(kTag, "no video: %s", SDL_GetError());
        return nullptr;
    }
    // Initialising can succeed with a driver that shows nothing, so its name is checked too. No
    // SdlWindow exists yet to clean up, hence the explicit quit.
    const char* driver = SDL_GetCurrentVideoDriver();
    if (driver && (std::string(driver) == "offscreen" || std::string(driver) == "dummy")) {
        ENGINE_LOG_ERROR(kTag, "no display to open a window on (video driver \"%s\")", driver);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }

    // From here on an early return destroys this object, and its destructor releases whatever was
    // made so far.
    std::unique_ptr<SdlWindow> window(new SdlWindow());

    // The part of the display a window may take (without panels and docks).
    int displayWidth = 768;
    int displayHeight = 1024;
    SDL_Rect usable{};
    SDL_DisplayMode display{};
    // The sizes are checked as well as the result: a zero would make the fitting zoom 0 and the
    // window one pixel.
    if (SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.w > 0 && usable.h > 0) {
        displayWidth = usable.w;
        displayHeight = usable.h;
    } else if (SDL_GetDesktopDisplayMode(0, &display) == 0 && display.w > 0 && display.h > 0) {
        displayWidth = display.w;
        displayHeight = display.h;
    }
    int frameWidth = options.frameWidth;
    int frameHeight = options.frameHeight;
    // One missing dimension discards both. A usable height of 1000 gives a frame 850 high and 637
    // wide (637.5 cut off).
    if (frameWidth <= 0 || frameHeight <= 0) {
        frameHeight = std::max(480, static_cast<int>(displayHeight * 0.85f));
        frameWidth = frameHeight * 3 / 4;
    }
    float zoom = options.zoom;
    // Never enlarges by itself. On a display 500 high the frame is held at the minimum of 480, and
    // the zoom becomes 425 / 480, about 0.89.
    if (zoom <= 0.0f) {
        zoom = std::min(1.0f, displayHeight * 0.85f / static_cast<float>(frameHeight));
    }
    // A window larger than the display would hide part of the frame, and with it buttons.
    const float fitting =
        std::min(static_cast<float>(displayWidth) / static_cast<float>(frameWidth),
                 static_cast<float>(displayHeight) / static_cast<float>(frameHeight));
    // The automatic zoom looks at the height alone, so a wide frame may be caught here too. A
    // 960x640 frame at zoom 2 on a 1440x900 display gets min(1.5, 1.406), a window of 1350x900.
    if (zoom > fitting) {
        if (options.zoom > 0.0f) {
            ENGINE_LOG_DEBUG(kTag,
                             "zoom %g makes the %dx%d frame larger than the display's %dx%d; "
                             "zoom %g instead",
                             options.zoom, frameWidth, frameHeight, displayWidth, displayHeight,
                             fitting);
        }
        zoom = fitting;
    }
    window->m_frameWidth = frameWidth;
    window->m_frameHeight = frameHeight;
    window->m_zoom = zoom;
    window->m_impl = std::make_unique<Impl>(zoom, frameWidth, frameHeight);

    // SDL reads these attributes when it creates the window and context, so they must be set
    // before both.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    // The engine draws in painter's order and never tests depth or stencil; SDL asks for a
    // 16-bit depth buffer by default, a window-sized buffer nothing would use.
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
    // A click that focuses the window is also a touch, as a tap on a phone would be.
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    const int windowWidth = std::max(1, static_cast<int>(std::lround(frameWidth * zoom)));
    const int windowHeight = std::max(1, static_cast<int>(std::lround(frameHeight * zoom)));
    window->m_impl->window = SDL_CreateWindow(
        options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, windowWidth,
        windowHeight, SDL_WINDOW_OPENGL | SDL_WINDOW_SHOWN | SDL_WINDOW_RESIZABLE);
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
    // The interval applies to the current context, so this follows SDL_GL_MakeCurrent(). Failure
    // is not fatal, since runFrame() sleeps out the interval.
    if (SDL_GL_SetSwapInterval(1) != 0) {
        ENGINE_LOG_DEBUG(kTag, "no vsync; the host paces frames itself");
    }
    // Sized by the frame, not the window, so resizing the window never reallocates it.
    window->m_screen = FrameBuffer::create(frameWidth, frameHeight);
    if (!window->m_screen) {
        ENGINE_LOG_ERROR(kTag, "screen frame buffer %dx%d could not be created", frameWidth,
                         frameHeight);
        return nullptr;
    }
    Director::getInstance()->setScreenFramebuffer(window->m_screen->getName());
    Director::getInstance()->setDrawsOnlyChangedFrames(true);
    installSdlWake();
    // The context is current by now. The view comes last because it is fitted to the inbox's frame
    // area.
    window->m_inbox.contextRestored();
    window->m_inbox.resize(frameWidth, frameHeight);
    window->updateView();
    return window;
}

// The order matters: the wake handler needs SDL's events, and the frame buffer must go while its
// context still exists. It also runs for a half-made window, hence the null checks.
SdlWindow::~SdlWindow() {
    uninstallSdlWake();
    Director::getInstance()->setDrawsOnlyChangedFrames(false);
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

// Uses the window's size, the units of mouse positions, whereas present() fits the drawable's size
// in pixels.
void SdlWindow::updateView() {
    int width = 0, height = 0;
    SDL_GetWindowSize(m_impl->window, &width, &height);
    m_impl->events.setView(fitSurfaceArea(m_inbox.getFrameArea(), width, height));
}

// The desktop flag contains the SDL_WINDOW_FULLSCREEN bit, so one test covers it. The view is not
// updated here; the size event that follows does that in runFrame().
void SdlWindow::toggleFullScreen() {
    const bool full = (SDL_GetWindowFlags(m_impl->window) & SDL_WINDOW_FULLSCREEN) != 0;
    if (SDL_SetWindowFullscreen(m_impl->window, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP) != 0) {
        ENGINE_LOG_ERROR(kTag, "full screen could not be %s: %s", full ? "left" : "entered",
                         SDL_GetError());
    }
}

bool SdlWindow::runFrame() {
    SDL_Event event;
    bool open = true;
    auto handle = [&] {
        // The window's own business; the game hears of neither.
        if (event.type == SDL_KEYDOWN && !event.key.repeat && event.key.keysym.sym == SDLK_F11) {
            toggleFullScreen();
        } else if (event.type == SDL_WINDOWEVENT &&
                   event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
            updateView();
        }
        // The translator is called first, so events after a quit still reach it, and one false
        // keeps `open` false.
        open = m_impl->events.handle(event, m_inbox) && open;
    };
    // While nothing can change, the first event is waited for, up to when something can.
    if (m_wait > 0.0) {
        // Rounded up, so that 16.2 ms waits 17 and the turn does not start just before the change
        // is due.
        const int ms = static_cast<int>(std::ceil(m_wait * 1000.0));
        // The wait takes the event off the queue, so it must be handled here; the loop below sees
        // only the rest.
        if (SDL_WaitEventTimeout(&event, std::max(ms, 1)) == 1) {
            handle();
        }
    }
    while (SDL_PollEvent(&event)) {
        handle();
    }
    if (!open) {
        return false;
    }
    const double frameStart = Clock::monotonicSeconds();
    m_inbox.frameAt(frameStart);
    Director* director = Director::getInstance();
    // An ending director gets one last turn with no time passing, and nothing is presented.
    if (director->isEnding()) {
        director->mainLoop(0.0f);
        return false;
    }
    // Read on every such turn, outside the condition, so a drawn frame uses the flag up too and
    // the picture is not put up again needlessly.
    const bool exposed = m_impl->events.takeExposed();
    // A paused (minimised, hidden) window shows nothing new.
    if (director->didDrawLastFrame() || (exposed && !m_inbox.isPaused())) {
        present();
    }
    const double until = director->secondsUntilFrameCanDiffer();
    if (until > 0.0) {
        // The wait happens at the start of the next turn, where an event can end it. A change 3 s
        // away waits 0.2 s, one 0.05 s away waits 0.05 s.
        m_wait = std::min(until, kLongestIdleWait);
        return true;
    }
    // Without this reset an old wait would hold up every frame of an animation.
    m_wait = 0.0;
    // Vsync normally paces us; without it, sleep out the rest of the frame.
    const double spent = Clock::monotonicSeconds() - frameStart;
    const double interval = director->getAnimationInterval();
    // The 2 ms margin skips very short sleeps. At 1/60 s, 5 ms spent sleeps 11 ms, while 15 ms
    // spent sleeps not at all.
    if (spent < interval - 0.002) {
        SDL_Delay(static_cast<Uint32>((interval - spent) * 1000.0));
    }
    return true;
}

void SdlWindow::present() {
    QuadRenderer& renderer = QuadRenderer::getInstance();
    // Quads still batched belong to the off-screen surface and must be drawn before the window's
    // buffer is bound.
    renderer.flush();
    int drawableWidth = 0, drawableHeight = 0;
    SDL_GL_GetDrawableSize(m_impl->window, &drawableWidth, &drawableHeight);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, drawableWidth, drawableHeight);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    // Only the frame is shown, evenly scaled; the bars stay the clear's black. GL counts the
    // viewport's rows from the bottom.
    const FrameArea& area = m_inbox.getFrameArea();
    const SdlWindowView view = fitSurfaceArea(area, drawableWidth, drawableHeight);
    const int viewWidth = static_cast<int>(std::lround(view.width));
    const int viewHeight = static_cast<int>(std::lround(view.height));
    // A 3:4 frame in a 600x1000 drawable is 600x800 with y = 100, so its bottom row is 1000 - 100
    // - 800 = 100.
    glViewport(static_cast<int>(std::lround(view.x)),
               drawableHeight - static_cast<int>(std::lround(view.y)) - viewHeight, viewWidth,
               viewHeight);

    // The surface's texture has its bottom row first, so v = 0 at the bottom shows it upright.
    const float surfaceWidth = static_cast<float>(m_frameWidth);
    const float surfaceHeight = static_cast<float>(m_frameHeight);
    // The area's y counts from the top, so v is flipped. An area 576 wide at x = 224 of a
    // 1024-wide surface gives u from 0.21875 to 0.78125.
    const float u0 = static_cast<float>(area.x) / surfaceWidth;
    const float u1 = static_cast<float>(area.x + area.width) / surfaceWidth;
    const float v0 = static_cast<float>(m_frameHeight - area.y - area.height) / surfaceHeight;
    const float v1 = static_cast<float>(m_frameHeight - area.y) / surfaceHeight;
    // The renderer is shared, so its projection is put back afterwards. The unit projection lets
    // the quad fill the viewport.
    const Mat4 saved = renderer.getProjection();
    renderer.setProjection(Mat4::orthographic(0, 1, 0, 1));
    const Color4B white{255, 255, 255, 255};
    Quad quad;
    quad.bl = {0, 0, 0, white, u0, v0};
    quad.br = {1, 0, 0, white, u1, v0};
    quad.tl = {0, 1, 0, white, u0, v1};
    quad.tr = {1, 1, 0, white, u1, v1};
    // Blending is off, so alpha left in the surface cannot let the black through.
    renderer.drawQuad(
        quad, m_screen->getTexture(),
        GLProgramCache::getInstance().getGLProgram(GLProgram::SHADER_POSITION_TEXTURE_COLOR),
        BlendFunc::DISABLE);
    // The batched quad must be drawn before the projection is restored and the buffers are
    // swapped.
    renderer.flush();
    renderer.setProjection(saved);
    SDL_GL_SwapWindow(m_impl->window);
}

}  // namespace engine
