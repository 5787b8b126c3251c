/*
 * Draws into a texture through a GL frame buffer object and reads the pixels back. build() makes
 * the texture once and a new FBO around it, both at creation and after a context loss. begin()
 * pushes the caller's GL state on a stack that end() pops, while clearing and reading bind the FBO
 * for their own scope alone. begin(), end(), clear() and readRows() flush the shared QuadRenderer
 * first, since its queued quads land in whichever frame buffer is bound when they are flushed.
 */
#include "engine/render/FrameBuffer.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/io/Image.h"
#include "engine/render/GLCheck.h"
#include "engine/render/GLContext.h"
#include "engine/render/QuadRenderer.h"

namespace engine {

namespace {

constexpr const char* kTag = "FrameBuffer";

// Binds a frame buffer for the life of the scope, then puts the previous one back.
class ScopedFramebufferBinding {
public:
    explicit ScopedFramebufferBinding(GLuint fbo) {
        glGetIntegerv(GL_FRAMEBUFFER_BINDING, &m_previous);
        glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    }
    ~ScopedFramebufferBinding() {
        glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(m_previous));
    }
    ScopedFramebufferBinding(const ScopedFramebufferBinding&) = delete;
    ScopedFramebufferBinding& operator=(const ScopedFramebufferBinding&) = delete;

private:
    GLint m_previous = 0;
};

// Clears whichever frame buffer is bound. The clear colour is context-wide state, so the old one
// is put back for other code that calls glClear.
void clearBound(const Color4F& color) {
    GLfloat previous[4];
    glGetFloatv(GL_COLOR_CLEAR_VALUE, previous);
    glClearColor(color.r, color.g, color.b, color.a);
    glClear(GL_COLOR_BUFFER_BIT);
    glClearColor(previous[0], previous[1], previous[2], previous[3]);
}

}  // namespace

std::unique_ptr<FrameBuffer> FrameBuffer::create(int width, int height) {
    if (width <= 0 || height <= 0) {
        ENGINE_LOG_ERROR(kTag, "cannot make a frame buffer of %d x %d", width, height);
        return nullptr;
    }
    // The constructor is private, so std::make_unique cannot reach it. The size must be set before
    // build(), which reads it; if build() fails after making the FBO, the destructor deletes it.
    std::unique_ptr<FrameBuffer> frameBuffer(new FrameBuffer());
    frameBuffer->m_width = width;
    frameBuffer->m_height = height;
    if (!frameBuffer->build()) {
        return nullptr;
    }
    return frameBuffer;
}

FrameBuffer::~FrameBuffer() {
    if (!m_saved.empty()) {
        ENGINE_LOG_ERROR(kTag, "destroyed between begin() and end()");
    }
    if (m_fbo && m_generation == GLContext::generation()) {
        glDeleteFramebuffers(1, &m_fbo);
    }
    // Sprites may keep the texture: it samples as itself from now on.
    if (m_texture && m_sampledThroughCopy) {
        m_texture->setRenderTarget(0);
    }
}

bool FrameBuffer::build() {
    if (!m_texture) {
        // The RefPtr holds its own reference, so release() drops the one that came with new and
        // leaves the RefPtr as the owner.
        m_texture = new Texture2D();
        m_texture->release();
        if (!m_texture->initWithSize(m_width, m_height)) {
            return false;
        }
    } else if (!m_texture->reload()) {
        return false;
    }
    glGenFramebuffers(1, &m_fbo);
    m_generation = GLContext::generation();
    ScopedFramebufferBinding binding(m_fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D,
                           m_texture->getName(), 0);
    // After recreate() the FBO may have another name, so the texture is told again; 0 means it is
    // sampled directly.
    m_texture->setRenderTarget(m_sampledThroughCopy ? m_fbo : 0);
    GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    if (status != GL_FRAMEBUFFER_COMPLETE) {
        ENGINE_LOG_ERROR(kTag, "the %d x %d frame buffer is incomplete (0x%04X)", m_width, m_height,
                         status);
        return false;
    }
    // Texture memory starts undefined; a new canvas is transparent.
    clearBound(Color4F::TRANSPARENT);
    ENGINE_CHECK_GL_ERROR_DEBUG();
    return true;
}

void FrameBuffer::begin() {
    QuadRenderer& renderer = QuadRenderer::getInstance();
    // Quads queued so far belong to the previous target and projection, so they are drawn before
    // either changes.
    renderer.flush();
    SavedState saved{};
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &saved.framebuffer);
    glGetIntegerv(GL_VIEWPORT, saved.viewport);
    saved.projection = renderer.getProjection();
    // Being a stack, this lets the same target be begun again while open. Pairs on different
    // targets must close in reverse order, because each end() rebinds exactly what its begin()
    // found.
    m_saved.push_back(saved);
    m_texture->beginTargetDraw();
    glBindFramebuffer(GL_FRAMEBUFFER, m_fbo);
    glViewport(0, 0, m_width, m_height);
    renderer.setProjection(
        Mat4::orthographic(0, static_cast<float>(m_width), 0, static_cast<float>(m_height)));
}

void FrameBuffer::end() {
    if (m_saved.empty()) {
        ENGINE_LOG_ERROR(kTag, "end() without begin()");
        return;
    }
    QuadRenderer& renderer = QuadRenderer::getInstance();
    // What was drawn since begin() must land while this FBO, viewport and projection still apply.
    renderer.flush();
    SavedState saved = m_saved.back();
    m_saved.pop_back();
    m_texture->endTargetDraw();
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(saved.framebuffer));
    glViewport(saved.viewport[0], saved.viewport[1], saved.viewport[2], saved.viewport[3]);
    renderer.setProjection(saved.projection);
}

void FrameBuffer::clear(const Color4F& color) {
    // Quads queued for this target must land before the clear, not after it. Binding for the
    // clear alone also covers a target that is begun but has another target nested inside.
    QuadRenderer::getInstance().flush();
    m_texture->attachTarget();
    ScopedFramebufferBinding binding(m_fbo);
    clearBound(color);
    m_texture->targetChanged();
}

RefPtr<Image> FrameBuffer::readImage() {
    // Read straight into the buffer the image keeps: a canvas the size of a screen is several
    // megabytes, and fresh memory costs a page fault per 4 KiB, more than the read itself.
    std::vector<uint8_t> pixels(static_cast<size_t>(m_width) * static_cast<size_t>(m_height) * 4);
    if (!readRows(m_height, pixels.data())) {
        return nullptr;
    }
    RefPtr<Image> image = makeRef<Image>();
    if (!image->initWithRawData(std::move(pixels), m_width, m_height, true)) {
        return nullptr;
    }
    return image;
}

bool FrameBuffer::readRows(int rows, uint8_t* upright) {
    if (!m_fbo) {
        ENGINE_LOG_ERROR(kTag, "cannot read back: the frame buffer was not made");
        return false;
    }
    // Clamping keeps the read inside the texture; with 0 rows nothing is written and the result is
    // still true.
    rows = std::clamp(rows, 0, m_height);
    QuadRenderer::getInstance().flush();
    m_texture->attachTarget();
    {
        ScopedFramebufferBinding binding(m_fbo);
        // Rows are packed without padding, as the stride below expects. An alignment of 8 would
        // pad a 3-pixel row from 12 to 16 bytes.
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, m_width, rows, GL_RGBA, GL_UNSIGNED_BYTE, upright);
    }
    // GL's row 0 is the bottom row; images run top row first.
    const size_t stride = static_cast<size_t>(m_width) * 4;
    // Swaps rows in place from the outside in: with 5 rows, 0 and 4, then 1 and 3, while row 2
    // stays.
    for (int top = 0, bottom = rows - 1; top < bottom; ++top, --bottom) {
        std::swap_ranges(upright + top * stride, upright + (top + 1) * stride,
                         upright + bottom * stride);
    }
    ENGINE_CHECK_GL_ERROR_DEBUG();
    return true;
}

void FrameBuffer::setSampledThroughCopy(bool enabled) {
    m_sampledThroughCopy = enabled;
    if (m_texture) {
        m_texture->setRenderTarget(enabled ? m_fbo : 0);
    }
}

bool FrameBuffer::recreate() {
    if (!m_saved.empty()) {
        ENGINE_LOG_ERROR(kTag, "recreate() between begin() and end()");
        m_saved.clear();
    }
    if (m_fbo && m_generation == GLContext::generation()) {
        glDeleteFramebuffers(1, &m_fbo);
    }
    // Zeroed before build(), which can fail before it makes a new FBO; readRows() then refuses
    // instead of using a dead name.
    m_fbo = 0;
    return build();
}

}  // namespace engine
