#pragma once

#include <GLES2/gl2.h>

#include <memory>
#include <vector>

#include "engine/base/Color.h"
#include "engine/base/Mat4.h"
#include "engine/base/RefPtr.h"
#include "engine/render/Texture2D.h"

namespace engine {

class Image;

// An off-screen render target: an FBO with an RGBA texture of w × h (premultiplied, no depth).
// While begun, drawing lands in the texture in canvas pixels: origin bottom-left, y up, one
// texel per point. begin/end pairs nest, each end restoring what its begin found.
class FrameBuffer {
public:
    // nullptr and a log line when the size is not positive or GL refuses the frame buffer.
    static std::unique_ptr<FrameBuffer> create(int width, int height);
    ~FrameBuffer();
    FrameBuffer(const FrameBuffer&) = delete;
    FrameBuffer& operator=(const FrameBuffer&) = delete;

    Texture2D* getTexture() const { return m_texture.get(); }
    GLuint getName() const { return m_fbo; }
    int getWidth() const { return m_width; }
    int getHeight() const { return m_height; }

    // Flushes the QuadRenderer and saves the bound frame buffer, the viewport and the
    // QuadRenderer's projection, then binds this target with viewport (0, 0, w, h) and
    // projection ortho(0, w, 0, h).
    void begin();
    // Flushes and restores what the matching begin saved.
    void end();
    bool isBegun() const { return !m_saved.empty(); }
    // Fills the target with the colour (premultiplied values expected); begins and ends around
    // the clear when not begun.
    void clear(const Color4F& color);
    // Reads the pixels back as an upright image (top row first), flagged premultiplied, held
    // by the returned RefPtr alone. Null on failure.
    RefPtr<Image> readImage();
    // Reads the bottom `rows` rows (1..h) back upright into `upright` (rows × w × 4 bytes, top
    // row first), premultiplied. False, with a log line, when the frame buffer was not made.
    bool readRows(int rows, uint8_t* upright);
    // After a context loss: makes the texture and the FBO again, cleared to transparent.
    bool recreate();
    // Draws through the renderer then sample a copy of the texture, made again after each
    // change (Texture2D::getNameForSampling). Off by default: only for targets that are drawn
    // into through begin/end and clear alone (not a screen the director binds by name).
    void setSampledThroughCopy(bool enabled);

private:
    struct SavedState {
        GLint framebuffer;
        GLint viewport[4];
        Mat4 projection;
    };

    FrameBuffer() = default;
    bool build();

    RefPtr<Texture2D> m_texture;
    GLuint m_fbo = 0;
    unsigned int m_generation = 0;
    int m_width = 0;
    int m_height = 0;
    std::vector<SavedState> m_saved;
    bool m_sampledThroughCopy = false;
};

}  // namespace engine
