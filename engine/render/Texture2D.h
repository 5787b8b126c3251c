#pragma once

#include <GLES2/gl2.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"

namespace engine {

class Image;

// An RGBA8 texture holding premultiplied alpha, uploaded top row first (v = 0 is the image's
// top edge). Any size works (no power-of-two requirement): wrapping is CLAMP_TO_EDGE and there
// are no mipmaps. One pixel is one point: the content size is the pixel size.
class Texture2D : public Ref {
public:
    Texture2D() = default;
    ~Texture2D() override;

    // Uploads the image, premultiplying straight alpha unless the image is premultiplied
    // already. Keeps a CPU copy of the uploaded pixels for reload().
    bool initWithImage(const Image* image);
    // Decodes the file (a full path) and uploads it; reload() decodes the file again.
    bool initWithFile(const std::string& fullPath);
    // What initWithFile makes of the file, from pixels decoded from it ahead of time
    // (PicturePreloader): premultiplied, with their visible part. reload() decodes the file.
    bool initWithDecodedFile(const std::string& fullPath, const uint8_t* premultipliedRgba,
                             int width, int height, const Rect& visibleRect);
    // Copies width × height RGBA8 pixels, top row first. Keeps a CPU copy for reload().
    bool initWithData(const uint8_t* rgba, int width, int height, bool premultiplied);
    // Drops that CPU copy, for an owner that makes the texture again itself after a context
    // loss (a label renders its text again); reload() then fails.
    void forgetPixels();
    // Uninitialised contents, for render targets; reload() makes it again, empty.
    bool initWithSize(int width, int height);

    GLuint getName() const { return m_name; }
    // The name to sample the texture by. For a render target (setRenderTarget) that is not
    // being drawn into, a plain copy of its pixels, made again here after each change:
    // llvmpipe finishes its queued work whenever a texture it rendered into is sampled, while
    // a copy samples like an uploaded texture. Making the copy binds the target's frame buffer
    // and then the previous one again, and leaves the copy bound on unit 0. getName() for
    // every other texture.
    //
    // A target whose copy is sampled kIdleFramesBeforeDetach frames after its last change
    // keeps the copy alone: the frame buffer lets go of its colour, the drawn texture is
    // deleted and the copy becomes this texture's name (getName() changes). Drawing again
    // attaches that texture to the frame buffer first (attachTarget), and the next sample makes
    // a new copy. So a canvas that is not being drawn on takes one texture's memory, not two.
    GLuint getNameForSampling();
    static constexpr unsigned long kIdleFramesBeforeDetach = 6;
    // The same for every render target whose fresh copy has not been sampled since: an idle
    // screen draws nothing that would sample it. The director calls it after each step.
    static void detachIdleTargets();
    // Marks this texture as the colour of `framebuffer` (0: no longer a render target).
    void setRenderTarget(GLuint framebuffer);
    // Gives the frame buffer its colour back if the texture let go of it; the frame buffer
    // calls it before anything that binds it (drawing, clearing, reading back).
    void attachTarget();
    // Whether the frame buffer has let go of this texture (see getNameForSampling).
    bool isTargetDetached() const { return m_targetDetached; }
    // Drawing into the render target begins / ends (nested pairs count), or it was cleared:
    // its copy is out of date, and is not used while drawing goes on.
    void beginTargetDraw();
    void endTargetDraw();
    void targetChanged();
    int getPixelsWide() const { return m_width; }
    int getPixelsHigh() const { return m_height; }
    Size getContentSize() const {
        return {static_cast<float>(m_width), static_cast<float>(m_height)};
    }
    bool hasPremultipliedAlpha() const { return m_premultiplied; }
    // The part of the texture that can show (engine/render/VisibleRect.h), in texels with the
    // origin at the top-left: found when pixels are uploaded from a file or data, the whole
    // texture for render targets, Rect::ZERO when every texel is transparent black. Sizes and
    // texture coordinates stay those of the whole texture; a sprite draws only this part.
    const Rect& getVisibleRect() const { return m_visibleRect; }
    // For render targets, whose owner knows where it drew: the rectangle must hold every texel
    // that is not transparent black, grown by one texel (as visibleRectOf makes it).
    void setVisibleRect(const Rect& rect) { m_visibleRect = rect; }
    // The full path it was loaded from, or "" for data and render-target textures.
    const std::string& getPath() const { return m_path; }

    // Multiplies colour by alpha in place (RGBA8), rounding to nearest, as every upload of
    // straight alpha does.
    static void premultiply(std::vector<uint8_t>& rgba);
    static void premultiply(uint8_t* rgba, size_t bytes);

    // LINEAR filtering (the default).
    void setAntiAliasTexParameters();
    // NEAREST filtering.
    void setAliasTexParameters();

    // After a context loss: makes the GL texture again from the kept source (the file, the CPU
    // copy, or empty for render targets) with the same filtering.
    bool reload();

    // Bytes of GPU memory (width × height × 4).
    size_t getMemoryBytes() const { return static_cast<size_t>(m_width) * m_height * 4; }
    // Bytes of GPU memory of every texture object that exists now (width × height × 4 each),
    // and the part of it that the plain copies of render targets take.
    static size_t getLiveBytes();
    static size_t getLiveCopyBytes();

private:
    enum class Source { None, File, Data, Empty };

    bool upload(const uint8_t* premultipliedRgba, int width, int height);
    // Decodes the file into a new GL texture and finds its visible rect; false (logged) when it
    // cannot be read, leaving no texture.
    bool uploadFile(const std::string& fullPath);
    void applyFilter();
    void deleteName();
    // A render target of this context with a fresh copy, unchanged and not being drawn into
    // for kIdleFramesBeforeDetach frames; detachTarget() lets its drawn texture go (see
    // getNameForSampling).
    bool readyToDetach() const;
    void detachTarget();

    GLuint m_name = 0;
    unsigned int m_generation = 0;
    int m_width = 0;
    int m_height = 0;
    Rect m_visibleRect;
    bool m_premultiplied = true;
    bool m_antiAlias = true;
    Source m_source = Source::None;
    std::string m_path;
    std::vector<uint8_t> m_pixels;
    // Render targets: the frame buffer drawn through, and the copy sampled in its place.
    GLuint m_targetFramebuffer = 0;
    int m_targetDrawDepth = 0;
    GLuint m_copyName = 0;
    unsigned int m_copyGeneration = 0;
    bool m_copyFresh = false;
    // The frame buffer has no colour: m_name, a former copy, holds the pixels.
    bool m_targetDetached = false;
    // QuadRenderer's frame serial at the last change of the target.
    unsigned long m_changeFrame = 0;
    // What this texture adds to getLiveBytes(), its texture and its copy.
    size_t m_countedBytes = 0;
    size_t m_countedCopyBytes = 0;
};

}  // namespace engine
