/*
 * Runs the engine without a window by stepping the director in fixed slices of time and drawing
 * into a texture-backed framebuffer that stands in for the screen. Input and lifecycle changes go
 * through the inbox, while framebuffer, drawing switch and pixel reads are handled here directly.
 * A step draws only on request, and m_lastStepDrawn records whether the framebuffer still matches
 * the scene; whatever may change the picture clears it, and reads redraw when it is clear. The GL
 * context must exist before the screen is made and must outlast both the screen and the scenes.
 */
#include "engine/platform/headless/HeadlessPlatform.h"

#include <GLES2/gl2.h>

#include <cmath>
#include <vector>

#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/io/Image.h"
#include "engine/platform/headless/HeadlessGLContext.h"
#include "engine/render/GLCheck.h"
#include "engine/render/QuadRenderer.h"
#include "engine/scene/Scene.h"

namespace engine {

namespace {

const char* const TAG = "HeadlessPlatform";

}  // namespace

HeadlessPlatform::HeadlessPlatform(FrameFit fit) : m_inbox(fit) {}

std::unique_ptr<HeadlessPlatform> HeadlessPlatform::create(const Options& options) {
    if (options.frameWidth <= 0 || options.frameHeight <= 0) {
        ENGINE_LOG_ERROR(TAG, "frame size %d x %d is not positive", options.frameWidth,
                         options.frameHeight);
        return nullptr;
    }
    // Owned from here on, so each early return below runs the destructor on a partly built
    // platform. That works because destroyScreen skips names that are still 0.
    std::unique_ptr<HeadlessPlatform> platform(new HeadlessPlatform(options.fit));
    platform->m_context = HeadlessGLContext::create();
    if (!platform->m_context) {
        ENGINE_LOG_ERROR(TAG, "no GL context: the headless platform cannot run");
        return nullptr;
    }
    // createScreen reads both sizes, so they are set before it is called.
    platform->m_width = options.frameWidth;
    platform->m_height = options.frameHeight;
    platform->m_drawEveryFrame = options.drawEveryFrame;
    if (!platform->createScreen()) {
        return nullptr;
    }
    platform->m_inbox.contextRestored();
    platform->m_inbox.resize(options.frameWidth, options.frameHeight);
    Director::getInstance()->startAnimation();
    return platform;
}

HeadlessPlatform::~HeadlessPlatform() {
    // The scenes hold GL objects of this context; they go with it.
    Director* director = Director::getInstance();
    director->reset();
    // A step of zero length lets the director act on the reset while the GL context is still
    // there, without moving time on.
    director->mainLoop(0.0f);
    destroyScreen();
    // The framebuffer name was just deleted, and the director outlives this platform, so it must
    // not keep the name.
    director->setScreenFramebuffer(0);
    // The renderer is a singleton too: GL state it remembers from this context would be wrong in
    // the next one.
    QuadRenderer::getInstance().invalidateStateCache();
    m_context.reset();
}

// Makes a colour-only framebuffer, with no depth or stencil attachment, and points the director at
// it. It also runs after a simulated context loss, when the old framebuffer name means nothing in
// the new context.
bool HeadlessPlatform::createScreen() {
    glGenTextures(1, &m_colorTexture);
    glBindTexture(GL_TEXTURE_2D, m_colorTexture);
    // The default minifying filter needs mipmaps, and ES 2 samples sizes that are not powers of
    // two only with clamped edges.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, m_width, m_height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 nullptr);
    glBindTexture(GL_TEXTURE_2D, 0);
    glGenFramebuffers(1, &m_framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, m_framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, m_colorTexture, 0);
    const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    if (status != GL_FRAMEBUFFER_COMPLETE) {
        ENGINE_LOG_ERROR(TAG, "screen framebuffer of %d x %d incomplete (0x%04X)", m_width,
                         m_height, status);
        destroyScreen();
        return false;
    }
    // Storage allocated from a null pointer has undefined contents, so the screen starts as opaque
    // black.
    glViewport(0, 0, m_width, m_height);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    ENGINE_CHECK_GL_ERROR_DEBUG();
    Director* director = Director::getInstance();
    director->setScreenFramebuffer(m_framebuffer);
    director->setGLDefaultValues();
    return true;
}

// Setting the names back to 0 makes a second call harmless, as when createScreen fails and the
// destructor then runs.
void HeadlessPlatform::destroyScreen() {
    if (m_framebuffer) {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glDeleteFramebuffers(1, &m_framebuffer);
        m_framebuffer = 0;
    }
    if (m_colorTexture) {
        glDeleteTextures(1, &m_colorTexture);
        m_colorTexture = 0;
    }
}

Size HeadlessPlatform::getFrameSize() const {
    return Size(static_cast<float>(m_width), static_cast<float>(m_height));
}

void HeadlessPlatform::step(int frames) {
    Director* director = Director::getInstance();
    for (int i = 0; i < frames; ++i) {
        // A request is used up by one frame: after requestDraw(), step(3) draws the first frame
        // and leaves the other two undrawn, unless every frame is drawn.
        const bool draw = m_drawEveryFrame || m_drawRequested;
        m_drawRequested = false;
        director->setScreenDrawingEnabled(draw);
        m_inbox.frame(FRAME_TIME);
        // What a window's swap does: this frame's GL work ends before the next frame starts.
        // Without it llvmpipe queues frame after frame, each holding its own memory and every
        // buffer and texture it draws from, and the process grows with the queue.
        glFinish();
        m_time += FRAME_TIME;
        // A director that draws only changed frames may have left the last one on screen: a
        // read then draws it again rather than trust it.
        m_lastStepDrawn = draw && director->didDrawLastFrame();
    }
}

void HeadlessPlatform::advance(double seconds) {
    // 0.1 s gives 6 frames and 0.02 s (1.2 frames) gives 1. 0.004 s rounds to 0, and zero or
    // negative times give no positive count either, so these run a single frame.
    const int frames = static_cast<int>(std::lround(seconds / FRAME_TIME));
    step(frames > 0 ? frames : 1);
}

void HeadlessPlatform::touch(TouchPhase phase, int id, float x, float y) {
    m_inbox.touch(phase, id, x, y);
    // The touch is dispatched at once and may change the scene without a step, so the next read
    // must draw again.
    m_lastStepDrawn = false;
}

void HeadlessPlatform::touchBegan(int id, float x, float y) {
    touch(TouchPhase::Began, id, x, y);
}

void HeadlessPlatform::touchMoved(int id, float x, float y) {
    touch(TouchPhase::Moved, id, x, y);
}

void HeadlessPlatform::touchEnded(int id, float x, float y) {
    touch(TouchPhase::Ended, id, x, y);
}

void HeadlessPlatform::touchCancelled(int id, float x, float y) {
    touch(TouchPhase::Cancelled, id, x, y);
}

// No frame runs between the two touches, so no virtual time passes during a tap.
void HeadlessPlatform::tap(float x, float y, int id) {
    touchBegan(id, x, y);
    touchEnded(id, x, y);
}

// Draws the present state without adding to m_time. Setting the flag lets several reads in a row
// share one drawing, until a step, touch, resume or context loss clears it.
void HeadlessPlatform::ensureDrawn() {
    if (!m_lastStepDrawn) {
        Director::getInstance()->drawScene();
        m_lastStepDrawn = true;
    }
}

Image* HeadlessPlatform::readScreen() {
    ensureDrawn();
    // Quads still batched in the renderer have to reach GL before the pixels are read.
    QuadRenderer::getInstance().flush();
    std::vector<uint8_t> pixels(static_cast<size_t>(m_width) * m_height * 4);
    // The binding is saved and put back, so a read made while another framebuffer is bound does
    // not redirect later drawing.
    GLint previous = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
    glBindFramebuffer(GL_FRAMEBUFFER, m_framebuffer);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, m_width, m_height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
    ENGINE_CHECK_GL_ERROR_DEBUG();
    Image* image = Image::create();
    // GL's row 0 is the bottom row; images are top row first.
    image->initWithRawData(pixels.data(), m_width, m_height, true);
    image->flipVertically();
    return image;
}

Color4B HeadlessPlatform::readPixel(int x, int y) {
    ensureDrawn();
    QuadRenderer::getInstance().flush();
    uint8_t rgba[4] = {0, 0, 0, 0};
    // Outside the frame glReadPixels would leave the values undefined, so such a pixel is logged
    // and returned as all zeros.
    if (x < 0 || y < 0 || x >= m_width || y >= m_height) {
        ENGINE_LOG_ERROR(TAG, "pixel (%d, %d) is outside the %d x %d frame", x, y, m_width,
                         m_height);
        return Color4B{0, 0, 0, 0};
    }
    GLint previous = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
    glBindFramebuffer(GL_FRAMEBUFFER, m_framebuffer);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    // GL counts rows from the bottom: in a frame 1024 high, y = 0 reads row 1023 and y = 1023
    // reads row 0.
    glReadPixels(x, m_height - 1 - y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
    ENGINE_CHECK_GL_ERROR_DEBUG();
    return Color4B{rgba[0], rgba[1], rgba[2], rgba[3]};
}

bool HeadlessPlatform::saveScreenshot(const std::string& path) {
    Image* image = readScreen();
    return image && image->saveToFile(path, true);
}

void HeadlessPlatform::resume() {
    m_inbox.resume();
    // Canvases may have been rebuilt.
    m_lastStepDrawn = false;
}

bool HeadlessPlatform::simulateContextLoss() {
    m_inbox.contextLost(true);
    // The old context is still current here, so its screen objects are deleted in the context that
    // owns them.
    destroyScreen();
    // Released first because a plain assignment would build the new context while the old one
    // still existed.
    m_context.reset();
    m_context = HeadlessGLContext::create();
    if (!m_context) {
        ENGINE_LOG_ERROR(TAG, "no GL context after the simulated loss");
        return false;
    }
    if (!createScreen()) {
        return false;
    }
    // Reached only when context and screen both exist, because the inbox loads graphics into the
    // current context. The frame size has not changed, so no resize follows.
    m_inbox.contextRestored();
    m_lastStepDrawn = false;
    return true;
}

}  // namespace engine
