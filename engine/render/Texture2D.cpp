#include "engine/render/Texture2D.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/io/Image.h"
#include "engine/io/ImageCodec.h"
#include "engine/render/DrawInputSerial.h"
#include "engine/render/DriverRelease.h"
#include "engine/render/GLCheck.h"
#include "engine/render/GLContext.h"
#include "engine/render/QuadRenderer.h"
#include "engine/render/VisibleRect.h"

namespace engine {

namespace {

constexpr const char* kTag = "Texture2D";

// Textures are made and deleted on the engine's thread alone.
size_t g_liveBytes = 0;
size_t g_liveCopyBytes = 0;
// Every texture marked as a render target, for detachIdleTargets().
std::vector<Texture2D*> g_targets;

// Replaces what one object counts in a total.
void recount(size_t& total, size_t& counted, size_t bytes) {
    total = total - counted + bytes;
    counted = bytes;
}

std::vector<uint8_t> premultipliedCopy(const uint8_t* rgba, int width, int height,
                                       bool premultiplied) {
    std::vector<uint8_t> pixels(rgba, rgba + static_cast<size_t>(width) * height * 4);
    if (!premultiplied) {
        Texture2D::premultiply(pixels);
    }
    return pixels;
}

}  // namespace

// Rounds to nearest, so a fully opaque texel keeps its colour exactly and 255 at half alpha
// becomes 128.
void Texture2D::premultiply(std::vector<uint8_t>& rgba) {
    premultiply(rgba.data(), rgba.size());
}

void Texture2D::premultiply(uint8_t* rgba, size_t bytes) {
    for (size_t i = 0; i + 3 < bytes; i += 4) {
        unsigned alpha = rgba[i + 3];
        for (size_t c = 0; c < 3; ++c) {
            rgba[i + c] = static_cast<uint8_t>((rgba[i + c] * alpha + 127) / 255);
        }
    }
}

Texture2D::~Texture2D() {
    if (const auto registered = std::find(g_targets.begin(), g_targets.end(), this);
        registered != g_targets.end()) {
        g_targets.erase(registered);
    }
    deleteName();
}

bool Texture2D::initWithImage(const Image* image) {
    if (!image || image->isEmpty()) {
        ENGINE_LOG_ERROR(kTag, "initWithImage: the image is empty");
        return false;
    }
    return initWithData(image->getData(), image->getWidth(), image->getHeight(),
                        image->hasPremultipliedAlpha());
}

bool Texture2D::initWithFile(const std::string& fullPath) {
    if (!uploadFile(fullPath)) {
        return false;  // the decoder has logged the file and why it cannot be read
    }
    m_source = Source::File;
    m_path = fullPath;
    m_pixels.clear();
    return true;
}

bool Texture2D::initWithDecodedFile(const std::string& fullPath, const uint8_t* premultipliedRgba,
                                    int width, int height, const Rect& visibleRect) {
    if (!premultipliedRgba || !upload(premultipliedRgba, width, height)) {
        return false;
    }
    m_visibleRect = visibleRect;
    m_source = Source::File;
    m_path = fullPath;
    m_pixels.clear();
    return true;
}

bool Texture2D::initWithData(const uint8_t* rgba, int width, int height, bool premultiplied) {
    if (!rgba || width <= 0 || height <= 0) {
        ENGINE_LOG_ERROR(kTag, "initWithData: no pixels or a size of %d x %d", width, height);
        return false;
    }
    std::vector<uint8_t> pixels = premultipliedCopy(rgba, width, height, premultiplied);
    if (!upload(pixels.data(), width, height)) {
        return false;
    }
    m_visibleRect = visibleRectOf(pixels.data(), m_width, m_height);
    m_source = Source::Data;
    m_path.clear();
    m_pixels = std::move(pixels);
    return true;
}

void Texture2D::forgetPixels() {
    if (m_source == Source::Data) {
        m_source = Source::None;
    }
    std::vector<uint8_t>().swap(m_pixels);
}

bool Texture2D::initWithSize(int width, int height) {
    if (!upload(nullptr, width, height)) {
        return false;
    }
    m_visibleRect = Rect(0.0f, 0.0f, static_cast<float>(width), static_cast<float>(height));
    m_source = Source::Empty;
    m_path.clear();
    m_pixels.clear();
    return true;
}

bool Texture2D::uploadFile(const std::string& fullPath) {
    // Decoded, premultiplied and uploaded a band of rows at a time: a whole decoded picture
    // beside the driver's copy of it would double what a large picture costs while it loads,
    // and screens load theirs while the last screen is still held.
    constexpr int kBandRows = 64;
    struct Receiver final : imagecodec::BandReceiver {
        explicit Receiver(Texture2D& t) : texture(t) {}
        bool begin(int width, int height) override {
            uploaded = texture.upload(nullptr, width, height);
            finder = VisibleRectFinder(width, height);
            return uploaded;
        }
        void band(uint8_t* rgba, int firstRow, int rows) override {
            const int width = texture.m_width;
            premultiply(rgba, static_cast<size_t>(width) * rows * 4);
            finder.addRows(rgba, firstRow, rows);
            glActiveTexture(GL_TEXTURE0);
            glBindTexture(GL_TEXTURE_2D, texture.m_name);
            glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
            glTexSubImage2D(GL_TEXTURE_2D, 0, 0, firstRow, width, rows, GL_RGBA, GL_UNSIGNED_BYTE,
                            rgba);
        }
        Texture2D& texture;
        VisibleRectFinder finder{0, 0};
        bool uploaded = false;
    } receiver(*this);
    if (!Image::decodeFileInBands(fullPath, kBandRows, receiver)) {
        if (receiver.uploaded) {
            deleteName();  // made for a picture that did not decode to the end
        }
        return false;
    }
    m_visibleRect = receiver.finder.rect();
    ENGINE_CHECK_GL_ERROR_DEBUG();
    return true;
}

bool Texture2D::upload(const uint8_t* premultipliedRgba, int width, int height) {
    noteDrawInputChanged();
    if (width <= 0 || height <= 0) {
        ENGINE_LOG_ERROR(kTag, "cannot make a texture of %d x %d", width, height);
        return false;
    }
    GLint maxSize = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxSize);
    if (maxSize > 0 && (width > maxSize || height > maxSize)) {
        ENGINE_LOG_ERROR(kTag, "a texture of %d x %d exceeds the limit of %d", width, height,
                         maxSize);
        return false;
    }
    deleteName();
    m_targetDetached = false;
    glGenTextures(1, &m_name);
    recount(g_liveBytes, m_countedBytes, static_cast<size_t>(width) * height * 4);
    m_generation = GLContext::generation();
    // Unit 0 explicitly: other code binds extra textures on unit 1 and may leave it active.
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, m_name);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 premultipliedRgba);
    // Clamping and no mipmaps are what ES 2 requires of non-power-of-two textures.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    m_width = width;
    m_height = height;
    m_premultiplied = true;
    applyFilter();
    ENGINE_CHECK_GL_ERROR_DEBUG();
    return true;
}

void Texture2D::applyFilter() {
    noteDrawInputChanged();
    const GLint filter = m_antiAlias ? GL_LINEAR : GL_NEAREST;
    glActiveTexture(GL_TEXTURE0);
    for (const GLuint name :
         {m_name, m_copyGeneration == GLContext::generation() ? m_copyName : 0}) {
        if (name) {
            glBindTexture(GL_TEXTURE_2D, name);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
        }
    }
}

void Texture2D::setRenderTarget(GLuint framebuffer) {
    noteDrawInputChanged();
    const auto registered = std::find(g_targets.begin(), g_targets.end(), this);
    if (framebuffer && registered == g_targets.end()) {
        g_targets.push_back(this);
    } else if (!framebuffer && registered != g_targets.end()) {
        g_targets.erase(registered);
    }
    // The frame buffer that let go of this texture is deleted or re-made with its colour.
    m_targetDetached = false;
    m_targetFramebuffer = framebuffer;
    m_targetDrawDepth = 0;
    m_copyFresh = false;
}

void Texture2D::attachTarget() {
    if (!m_targetDetached) {
        return;
    }
    noteDrawInputChanged();
    m_targetDetached = false;
    m_copyFresh = false;
    if (!m_targetFramebuffer || !m_name || m_generation != GLContext::generation()) {
        return;  // a lost context: the frame buffer is made again with a new texture
    }
    GLint previous = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
    glBindFramebuffer(GL_FRAMEBUFFER, m_targetFramebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, m_name, 0);
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
    ENGINE_CHECK_GL_ERROR_DEBUG();
}

void Texture2D::beginTargetDraw() {
    attachTarget();
    ++m_targetDrawDepth;
    targetChanged();
}

void Texture2D::endTargetDraw() {
    if (m_targetDrawDepth > 0) {
        --m_targetDrawDepth;
    }
    targetChanged();
}

void Texture2D::targetChanged() {
    noteDrawInputChanged();
    m_copyFresh = false;
    m_changeFrame = QuadRenderer::getInstance().getFrameSerial();
}

bool Texture2D::readyToDetach() const {
    const unsigned int generation = GLContext::generation();
    return m_targetFramebuffer && m_name && m_generation == generation && !m_targetDetached &&
           m_copyFresh && m_copyGeneration == generation && m_targetDrawDepth == 0 &&
           QuadRenderer::getInstance().getFrameSerial() - m_changeFrame >= kIdleFramesBeforeDetach;
}

void Texture2D::detachTarget() {
    // Unchanged for a while: the copy alone holds the pixels from now on. The frame buffer
    // lets go of the drawn texture before it is deleted.
    GLint previous = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
    glBindFramebuffer(GL_FRAMEBUFFER, m_targetFramebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, 0, 0);
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
    glDeleteTextures(1, &m_name);
    m_name = m_copyName;
    m_copyName = 0;
    m_copyFresh = false;
    g_liveBytes -= m_countedBytes;
    m_countedBytes = m_countedCopyBytes;
    g_liveCopyBytes -= m_countedCopyBytes;
    m_countedCopyBytes = 0;
    m_targetDetached = true;
    // The rasteriser keeps the drawn texture until its recent scenes are reused.
    releaseDeletedGLObjectsAfterStep();
    ENGINE_CHECK_GL_ERROR_DEBUG();
}

void Texture2D::detachIdleTargets() {
    for (Texture2D* texture : g_targets) {
        if (texture->readyToDetach()) {
            texture->detachTarget();
        }
    }
}

GLuint Texture2D::getNameForSampling() {
    const unsigned int generation = GLContext::generation();
    if (!m_targetFramebuffer || !m_name || m_generation != generation || m_targetDetached) {
        return m_name;
    }
    if (readyToDetach()) {
        detachTarget();
        return m_name;
    }
    if (m_copyFresh && m_copyGeneration == generation) {
        return m_copyName;
    }
    if (m_targetDrawDepth > 0) {
        return m_name;
    }
    glActiveTexture(GL_TEXTURE0);
    if (!m_copyName || m_copyGeneration != generation) {
        glGenTextures(1, &m_copyName);
        // A copy of an earlier context died with it; what it counted goes.
        g_liveBytes -= m_countedCopyBytes;
        recount(g_liveCopyBytes, m_countedCopyBytes, getMemoryBytes());
        g_liveBytes += m_countedCopyBytes;
        m_copyGeneration = generation;
        glBindTexture(GL_TEXTURE_2D, m_copyName);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, m_width, m_height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        const GLint filter = m_antiAlias ? GL_LINEAR : GL_NEAREST;
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    } else {
        glBindTexture(GL_TEXTURE_2D, m_copyName);
    }
    GLint previous = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
    glBindFramebuffer(GL_FRAMEBUFFER, m_targetFramebuffer);
    // Texel for texel: both are RGBA8 of one size.
    glCopyTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, 0, 0, m_width, m_height);
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
    ENGINE_CHECK_GL_ERROR_DEBUG();
    m_copyFresh = true;
    return m_copyName;
}

void Texture2D::setAntiAliasTexParameters() {
    m_antiAlias = true;
    applyFilter();
}

void Texture2D::setAliasTexParameters() {
    m_antiAlias = false;
    applyFilter();
}

bool Texture2D::reload() {
    // The old name died with the old context; a name of this context is replaced in place.
    if (m_generation != GLContext::generation()) {
        m_name = 0;
    }
    switch (m_source) {
        case Source::None:
            return false;
        case Source::Data:
            return upload(m_pixels.data(), m_width, m_height);
        case Source::Empty:
            return upload(nullptr, m_width, m_height);
        case Source::File:
            if (!uploadFile(m_path)) {
                ENGINE_LOG_ERROR(kTag, "cannot reload the texture \"%s\"", m_path.c_str());
                return false;
            }
            return true;
    }
    return false;
}

void Texture2D::deleteName() {
    if (m_name && m_generation == GLContext::generation()) {
        glDeleteTextures(1, &m_name);
    }
    m_name = 0;
    if (m_copyName && m_copyGeneration == GLContext::generation()) {
        glDeleteTextures(1, &m_copyName);
    }
    m_copyName = 0;
    m_copyFresh = false;
    // Names of a lost context are gone with it: they count no longer either way.
    g_liveBytes -= m_countedBytes + m_countedCopyBytes;
    g_liveCopyBytes -= m_countedCopyBytes;
    m_countedBytes = 0;
    m_countedCopyBytes = 0;
}

size_t Texture2D::getLiveBytes() {
    return g_liveBytes;
}

size_t Texture2D::getLiveCopyBytes() {
    return g_liveCopyBytes;
}

}  // namespace engine
