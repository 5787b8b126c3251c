#pragma once

#include <GLES2/gl2.h>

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
    // Copies width × height RGBA8 pixels, top row first. Keeps a CPU copy for reload().
    bool initWithData(const uint8_t* rgba, int width, int height, bool premultiplied);
    // Uninitialised contents, for render targets; reload() makes it again, empty.
    bool initWithSize(int width, int height);

    GLuint getName() const { return m_name; }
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
    // The full path it was loaded from, or "" for data and render-target textures.
    const std::string& getPath() const { return m_path; }

    // LINEAR filtering (the default).
    void setAntiAliasTexParameters();
    // NEAREST filtering.
    void setAliasTexParameters();

    // After a context loss: makes the GL texture again from the kept source (the file, the CPU
    // copy, or empty for render targets) with the same filtering.
    bool reload();

    // Bytes of GPU memory (width × height × 4).
    size_t getMemoryBytes() const { return static_cast<size_t>(m_width) * m_height * 4; }

private:
    enum class Source { None, File, Data, Empty };

    bool upload(const uint8_t* premultipliedRgba, int width, int height);
    void applyFilter();
    void deleteName();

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
};

}  // namespace engine
