#pragma once

#include <GLES2/gl2.h>

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/base/Color.h"
#include "engine/base/Geometry.h"
#include "engine/base/Mat4.h"
#include "engine/base/RefPtr.h"
#include "engine/render/BlendFunc.h"
#include "engine/render/GLProgram.h"
#include "engine/render/Texture2D.h"

namespace engine {

struct V3F_C4B_T2F {
    float x, y, z;
    Color4B color;
    float u, v;
};

struct Quad {
    V3F_C4B_T2F tl, bl, tr, br;
};

// One draw call as the renderer sent it, for benchmarks that replay a frame in plain GL.
struct CapturedBatch {
    GLuint framebuffer = 0;  // bound when the call was made
    GLuint texture = 0;      // 0: untextured triangles
    int textureWidth = 0;
    int textureHeight = 0;
    GLuint program = 0;
    bool standardProgram = true;  // one of the two built-in programs
    BlendFunc blend = BlendFunc::ALPHA_PREMULTIPLIED;
    Mat4 projection;
    bool scissored = false;  // drawn inside `scissor` (x, y, width, height in window pixels)
    GLint scissor[4] = {0, 0, 0, 0};
    std::vector<V3F_C4B_T2F> vertices;
    std::vector<GLushort> indices;
};

// The one path by which the engine draws. Vertices arrive already transformed into the space of
// the current projection (nodes transform on the CPU) with premultiplied colours. Consecutive
// draws with the same texture, program and blend function are gathered and sent as one
// glDrawElements when something changes or flush() is called; the MVP sent is the projection.
// Pending draws retain their texture and program.
class QuadRenderer {
public:
    static QuadRenderer& getInstance();

    // A null program means the standard textured program. A null texture draws nothing.
    void drawQuad(const Quad& worldQuad, Texture2D* texture, GLProgram* program, BlendFunc blend);
    // The same, for a quad that leaves the destination as it is outside `changes` (a rectangle
    // in the space of the vertices): only the window pixels that rectangle can touch are
    // rasterised (a scissor box around a batch's rectangles), so each pixel drawn comes out as
    // the whole quad would give it, and the rest is not drawn at all.
    void drawQuad(const Quad& worldQuad, Texture2D* texture, GLProgram* program, BlendFunc blend,
                  const Rect& changes);
    // Untextured triangles (vertexCount a multiple of 3; u and v are ignored). A null program
    // means the standard position + colour program.
    void drawTriangles(const V3F_C4B_T2F* vertices, size_t vertexCount,
                       BlendFunc blend = BlendFunc::ALPHA_PREMULTIPLIED,
                       GLProgram* program = nullptr);
    // A filled rectangle in projection space; the colour is straight and premultiplied here.
    void drawSolidRect(const Rect& rect, const Color4F& color,
                       BlendFunc blend = BlendFunc::ALPHA_PREMULTIPLIED);
    void flush();
    // Counts every quad and triangle list asked for (drawn or still pending), so that a
    // canvas can tell whether anything was drawn between two points in time.
    unsigned long getDrawSerial() const { return m_drawSerial; }
    // So that a canvas knows where it was drawn into: between beginDrawnBounds() and
    // endDrawnBounds(), the box around the vertices of every quad and triangle list asked for,
    // in normalised device coordinates of the projection current at each draw. Pairs nest, and
    // the draws inside a nested pair are that pair's alone. endDrawnBounds is false when nothing
    // was drawn, or no pair is open.
    void beginDrawnBounds();
    bool endDrawnBounds(Rect& ndcBox);

    // While on, every draw and projection set goes into a fingerprint: the vertices, the
    // texture and program (object and GL name) and the blend function of each draw, in order.
    // Two runs of draws with equal fingerprints, at equal drawInputSerial() and context
    // generation, put equal pixels into the same target. resetFingerprint() starts again.
    void setFingerprinting(bool enabled) { m_fingerprinting = enabled; }
    // On: draws only go into the fingerprint (fingerprinting is on meanwhile); nothing is
    // batched, counted or sent to GL. Flushes first.
    void setFingerprintOnly(bool enabled);
    void resetFingerprint() { m_fingerprint = kFingerprintStart; }
    uint64_t getFingerprint() const { return m_fingerprint; }

    // Flushes first.
    void setProjection(const Mat4& projection);
    const Mat4& getProjection() const { return m_projection; }

    // Off: one draw call per quad (for measuring what batching saves).
    void setBatchingEnabled(bool enabled);
    bool isBatchingEnabled() const { return m_batching; }

    // While a list is set, every draw call is also appended to it (benchmarks only: it reads
    // GL state back). nullptr stops capturing.
    void setCapture(std::vector<CapturedBatch>* list) {
        flush();
        m_capture = list;
    }

    // Off: nodes draw what they would draw without culling, such as canvases that hold
    // nothing (for measuring what culling saves). On by default.
    void setCullingEnabled(bool enabled) { m_culling = enabled; }
    bool isCullingEnabled() const { return m_culling; }

    int getDrawCallsThisFrame() const { return m_drawCalls; }
    int getQuadsThisFrame() const { return m_quads; }
    int getDrawCallsLastFrame() const { return m_lastDrawCalls; }
    int getQuadsLastFrame() const { return m_lastQuads; }
    // Moves this frame's counts to "last frame" and zeroes this frame's.
    void endFrame();
    // Frames ended so far (endFrame calls).
    unsigned long getFrameSerial() const { return m_frameSerial; }
    void resetCounters();

    // After a context loss or foreign GL code: forgets the GL buffers of a lost context. All
    // other GL state (program, blend, texture on unit 0, attributes) is set at every draw.
    void invalidateStateCache();

private:
    QuadRenderer() = default;
    void beginBatch(Texture2D* texture, GLProgram* program, BlendFunc blend);
    bool addQuad(const Quad& worldQuad, Texture2D* texture, GLProgram* program, BlendFunc blend);
    // The batch's scissor box in window pixels; false when the batch may change any pixel.
    bool batchScissor(GLint box[4]) const;
    void ensureBuffers();
    void capture();
    void addToFingerprint(const void* data, size_t bytes);
    // Whether the draw goes no further than the fingerprint.
    bool fingerprintDraw(Texture2D* texture, GLProgram* program, BlendFunc blend,
                         const void* vertices, size_t bytes);
    void addToDrawnBounds(const V3F_C4B_T2F& vertex);

    static constexpr uint64_t kFingerprintStart = 0xcbf29ce484222325ULL;
    Mat4 m_projection;
    bool m_batching = true;
    bool m_culling = true;
    bool m_flushing = false;
    std::vector<CapturedBatch>* m_capture = nullptr;
    bool m_fingerprinting = false;
    bool m_fingerprintOnly = false;
    uint64_t m_fingerprint = kFingerprintStart;

    std::vector<V3F_C4B_T2F> m_vertices;
    std::vector<GLushort> m_indices;
    RefPtr<Texture2D> m_texture;
    RefPtr<GLProgram> m_program;
    BlendFunc m_blend = BlendFunc::ALPHA_PREMULTIPLIED;
    bool m_hasBatch = false;
    bool m_batchChangesAll = false;  // a quad of the batch may change any pixel
    bool m_batchHasChanges = false;  // m_batchChanges holds at least one rectangle
    Rect m_batchChanges;             // union of the rectangles the batch's quads may change

    GLuint m_vertexBuffer = 0;
    GLuint m_indexBuffer = 0;
    unsigned int m_generation = 0;

    unsigned long m_drawSerial = 0;
    struct DrawnBounds {
        bool any = false;
        float minX = 0, minY = 0, maxX = 0, maxY = 0;
    };
    std::vector<DrawnBounds> m_drawnBounds;  // the open pairs, innermost last
    unsigned long m_frameSerial = 0;
    int m_drawCalls = 0;
    int m_quads = 0;
    int m_lastDrawCalls = 0;
    int m_lastQuads = 0;
};

}  // namespace engine
