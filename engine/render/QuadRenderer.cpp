/*
 * Gathers textured quads and plain-coloured triangles into one vertex and index array, and draws
 * the array with a single GL call for as long as texture, program and blend stay the same. Quads
 * enter through addQuad and triangles through drawTriangles; both note the area touched and feed
 * the fingerprint before they append anything, and flush uploads and draws what has gathered. The
 * projection is applied only at that flush, so changing it, or a mode, flushes first. With
 * batching off, each accepted draw is flushed at once.
 */
#include "engine/render/QuadRenderer.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <initializer_list>
#include <limits>
#include <utility>

#include "engine/render/GLCheck.h"
#include "engine/render/GLContext.h"
#include "engine/render/GLProgramCache.h"

namespace engine {

namespace {

// Indices are 16-bit, so one batch holds at most this many vertices.
constexpr size_t kMaxBatchVertices = 65532;

// Built by the cache the first time it is asked for.
GLProgram* standardProgram(const char* key) {
    // Null when the program did not build in this context, so both callers test the result and
    // drop the draw.
    return GLProgramCache::getInstance().getGLProgram(key);
}

}  // namespace

QuadRenderer& QuadRenderer::getInstance() {
    static QuadRenderer instance;
    return instance;
}

// Replaces the state that pending vertices would be drawn with, so callers flush first. Clearing
// both change flags keeps the scissor box of the last batch from cutting this one.
void QuadRenderer::beginBatch(Texture2D* texture, GLProgram* program, BlendFunc blend) {
    m_texture = texture;
    m_program = program;
    m_blend = blend;
    m_hasBatch = true;
    m_batchChangesAll = false;
    m_batchHasChanges = false;
}

// Without a rectangle the area this quad changes is unknown, so the whole batch is drawn
// unscissored, including quads that did give one.
void QuadRenderer::drawQuad(const Quad& worldQuad, Texture2D* texture, GLProgram* program,
                            BlendFunc blend) {
    if (!addQuad(worldQuad, texture, program, blend)) {
        return;
    }
    // Set after addQuad, which may begin a new batch and clear the flag. A refused quad must leave
    // it alone, as the pending batch does not contain that quad.
    m_batchChangesAll = true;
    if (!m_batching) {
        flush();
    }
}

void QuadRenderer::drawQuad(const Quad& worldQuad, Texture2D* texture, GLProgram* program,
                            BlendFunc blend, const Rect& changes) {
    if (!addQuad(worldQuad, texture, program, blend)) {
        return;
    }
    // The first rectangle replaces whatever an earlier batch left in m_batchChanges; later ones
    // widen it. It is in the same space as the vertices, before the projection.
    m_batchChanges = m_batchHasChanges ? m_batchChanges.unionWithRect(changes) : changes;
    m_batchHasChanges = true;
    if (!m_batching) {
        flush();
    }
}

// Boxes form a stack: vertices go to the innermost one only, and ending it does not add them to
// the box around it.
void QuadRenderer::beginDrawnBounds() {
    m_drawnBounds.emplace_back();
}

// The box is in normalised device coordinates, where the viewport spans -1 to 1, and it is not
// clipped to that range. On false, ndcBox is left untouched: no box was begun, or no vertex was
// added to it.
bool QuadRenderer::endDrawnBounds(Rect& ndcBox) {
    if (m_drawnBounds.empty()) {
        return false;
    }
    const DrawnBounds bounds = m_drawnBounds.back();
    m_drawnBounds.pop_back();
    if (!bounds.any) {
        return false;
    }
    ndcBox = Rect(bounds.minX, bounds.minY, bounds.maxX - bounds.minX, bounds.maxY - bounds.minY);
    return true;
}

// Needs a begun box, which callers check. The matrix is column-major, so x uses elements 0, 4, 8
// and 12. With m[0] = 0.0025, m[12] = -1 and w = 1, a vertex at x = 600 on the z = 0 plane lands
// at 0.5.
void QuadRenderer::addToDrawnBounds(const V3F_C4B_T2F& vertex) {
    const float* m = m_projection.m;
    const float x = m[0] * vertex.x + m[4] * vertex.y + m[8] * vertex.z + m[12];
    const float y = m[1] * vertex.x + m[5] * vertex.y + m[9] * vertex.z + m[13];
    const float w = m[3] * vertex.x + m[7] * vertex.y + m[11] * vertex.z + m[15];
    DrawnBounds& bounds = m_drawnBounds.back();
    float ndcX = 0.0f;
    float ndcY = 0.0f;
    if (w > 0.0f && std::isfinite(x / w) && std::isfinite(y / w)) {
        ndcX = x / w;
        ndcY = y / w;
    } else {
        // A vertex behind the eye or at infinity: the draw may touch anything.
        constexpr float kEverywhere = 1e30f;
        // A huge finite value rather than infinity keeps the width computed by endDrawnBounds
        // finite, at 2e30.
        bounds = {true, -kEverywhere, -kEverywhere, kEverywhere, kEverywhere};
        return;
    }
    // The first vertex sets all four sides, so the initial values of the box never widen it.
    if (!bounds.any) {
        bounds = {true, ndcX, ndcY, ndcX, ndcY};
        return;
    }
    bounds.minX = std::min(bounds.minX, ndcX);
    bounds.minY = std::min(bounds.minY, ndcY);
    bounds.maxX = std::max(bounds.maxX, ndcX);
    bounds.maxY = std::max(bounds.maxY, ndcY);
}

// True only when the quad was appended to the batch. False for no texture, no usable program, or
// fingerprint-only mode, and the callers then neither mark changes nor flush.
bool QuadRenderer::addQuad(const Quad& worldQuad, Texture2D* texture, GLProgram* program,
                           BlendFunc blend) {
    if (!texture) {
        return false;
    }
    // Counted before the program is looked up, so a quad whose program is unavailable still
    // advances the serial and widens the bounds. A fingerprint-only pass draws nothing and leaves
    // both alone.
    if (!m_fingerprintOnly) {
        ++m_drawSerial;
        if (!m_drawnBounds.empty()) {
            for (const V3F_C4B_T2F* vertex :
                 {&worldQuad.tl, &worldQuad.bl, &worldQuad.tr, &worldQuad.br}) {
                addToDrawnBounds(*vertex);
            }
        }
    }
    if (!program) {
        program = standardProgram(GLProgram::SHADER_POSITION_TEXTURE_COLOR);
        if (!program) {
            return false;
        }
    }
    if (fingerprintDraw(texture, program, blend, &worldQuad, sizeof worldQuad)) {
        return false;
    }
    // A quad is never split: at 65528 vertices one more fits exactly, at 65532 the batch is
    // flushed first. Quads always have a texture and triangles never do, so the two never share a
    // batch.
    if (!m_hasBatch || m_texture.get() != texture || m_program.get() != program ||
        m_blend != blend || m_vertices.size() + 4 > kMaxBatchVertices) {
        flush();
        beginBatch(texture, program, blend);
    }
    auto base = static_cast<GLushort>(m_vertices.size());
    m_vertices.push_back(worldQuad.tl);
    m_vertices.push_back(worldQuad.bl);
    m_vertices.push_back(worldQuad.tr);
    m_vertices.push_back(worldQuad.br);
    // Corners are appended as tl, bl, tr, br, giving triangles tl-bl-tr and br-tr-bl, both wound
    // the same way. For a second quad base is 4, so its indices are 4, 5, 6, 7, 6, 5.
    const GLushort order[6] = {0, 1, 2, 3, 2, 1};
    for (GLushort i : order) {
        m_indices.push_back(static_cast<GLushort>(base + i));
    }
    ++m_quads;
    return true;
}

void QuadRenderer::drawTriangles(const V3F_C4B_T2F* vertices, size_t vertexCount, BlendFunc blend,
                                 GLProgram* program) {
    // An incomplete last triangle is dropped: 8 vertices become 6. This comes first so that bounds
    // and fingerprint see only what is drawn.
    vertexCount -= vertexCount % 3;
    if (!vertices || vertexCount == 0) {
        return;
    }
    if (!m_fingerprintOnly) {
        ++m_drawSerial;
        if (!m_drawnBounds.empty()) {
            for (size_t i = 0; i < vertexCount; ++i) {
                addToDrawnBounds(vertices[i]);
            }
        }
    }
    if (!program) {
        program = standardProgram(GLProgram::SHADER_POSITION_COLOR);
        if (!program) {
            return;
        }
    }
    if (fingerprintDraw(nullptr, program, blend, vertices, vertexCount * sizeof *vertices)) {
        return;
    }
    // Long lists are spread over several batches, always cut between triangles. With 65526
    // vertices pending in a matching batch and 9 to add, 6 fill it, then it is flushed and the
    // last 3 start a new one.
    for (size_t start = 0; start < vertexCount;) {
        size_t room = kMaxBatchVertices - (m_hasBatch ? m_vertices.size() : 0);
        if (!m_hasBatch || m_texture || m_program.get() != program || m_blend != blend ||
            room < 3) {
            flush();
            beginBatch(nullptr, program, blend);
            room = kMaxBatchVertices;
        }
        // Inside the loop because beginBatch clears the flag for each new batch.
        m_batchChangesAll = true;
        size_t count = std::min(vertexCount - start, room - room % 3);
        for (size_t i = 0; i < count; ++i) {
            m_indices.push_back(static_cast<GLushort>(m_vertices.size()));
            m_vertices.push_back(vertices[start + i]);
        }
        start += count;
    }
    if (!m_batching) {
        flush();
    }
}

void QuadRenderer::drawSolidRect(const Rect& rect, const Color4F& color, BlendFunc blend) {
    // Colour is multiplied by alpha before conversion to bytes: red 1 at alpha 0.5 becomes red
    // 0.5, alpha 0.5. The blend function passed in has to suit premultiplied colour.
    Color4F premultiplied{color.r * color.a, color.g * color.a, color.b * color.a, color.a};
    Color4B c = premultiplied.toColor4B();
    V3F_C4B_T2F bl{rect.getMinX(), rect.getMinY(), 0, c, 0, 0};
    V3F_C4B_T2F br{rect.getMaxX(), rect.getMinY(), 0, c, 0, 0};
    V3F_C4B_T2F tl{rect.getMinX(), rect.getMaxY(), 0, c, 0, 0};
    V3F_C4B_T2F tr{rect.getMaxX(), rect.getMaxY(), 0, c, 0, 0};
    const V3F_C4B_T2F triangles[6] = {bl, br, tl, tl, br, tr};
    drawTriangles(triangles, 6, blend);
}

void QuadRenderer::setFingerprintOnly(bool enabled) {
    // Draws accepted before the switch still reach the screen.
    flush();
    m_fingerprintOnly = enabled;
}

// Continues from the current hash, so the order of draws counts as well as their content. A run of
// 20 bytes is taken as two words and four single bytes.
void QuadRenderer::addToFingerprint(const void* data, size_t bytes) {
    // FNV-1a over 64-bit words with a shift folded in: a change detector, not a guard against
    // crafted input. Vertices are plain floats and bytes without padding.
    const auto* p = static_cast<const unsigned char*>(data);
    uint64_t h = m_fingerprint;
    for (; bytes >= 8; p += 8, bytes -= 8) {
        uint64_t word;
        // Copied because the data need not be aligned for a 64-bit read.
        std::memcpy(&word, p, 8);
        h = (h ^ word) * 0x100000001b3ULL;
        // Multiplication carries differences only towards the high bits; the shift brings them
        // back down.
        h ^= h >> 29;
    }
    for (; bytes > 0; ++p, --bytes) {
        h = (h ^ *p) * 0x100000001b3ULL;
    }
    m_fingerprint = h;
}

// True tells the caller to stop, because only the hash is wanted. The program must not be null
// here; the texture may be, and then counts as zero.
bool QuadRenderer::fingerprintDraw(Texture2D* texture, GLProgram* program, BlendFunc blend,
                                   const void* vertices, size_t bytes) {
    if (!m_fingerprinting && !m_fingerprintOnly) {
        return false;
    }
    // The objects as well as their GL names: a name can be reused by a later texture.
    const uintptr_t head[6] = {reinterpret_cast<uintptr_t>(texture),
                               texture ? texture->getName() : 0u,
                               reinterpret_cast<uintptr_t>(program),
                               program->getProgram(),
                               blend.src,
                               blend.dst};
    addToFingerprint(head, sizeof head);
    addToFingerprint(vertices, bytes);
    return m_fingerprintOnly;
}

void QuadRenderer::ensureBuffers() {
    // Names from an earlier context are forgotten, not deleted: in the current context the same
    // numbers could belong to other buffers.
    if (m_generation != GLContext::generation()) {
        m_vertexBuffer = 0;
        m_indexBuffer = 0;
    }
    if (!m_vertexBuffer) {
        glGenBuffers(1, &m_vertexBuffer);
        glGenBuffers(1, &m_indexBuffer);
        m_generation = GLContext::generation();
    }
}

void QuadRenderer::flush() {
    // Setting the MVP below goes through the program's setter, which flushes: not again.
    if (m_flushing || !m_hasBatch) {
        return;
    }
    // A program that failed to build (or to reload) draws nothing rather than GL errors.
    if (m_indices.empty() || m_program->getProgram() == 0) {
        // The batch is discarded whole, so its vertices cannot leak into the next one, and no draw
        // call is counted.
        m_vertices.clear();
        m_indices.clear();
        m_hasBatch = false;
        m_texture = nullptr;
        m_program = nullptr;
        return;
    }
    m_flushing = true;
    ensureBuffers();
    // Before anything is bound for the draw: a render target's copy may be made here.
    const GLuint textureName = m_texture ? m_texture->getNameForSampling() : 0;

    // Made current before its uniforms are set, since glUniform calls write to the program in use.
    m_program->use();
    m_program->setUniformsForBuiltins(m_projection);
    glEnable(GL_BLEND);
    glBlendFunc(m_blend.src, m_blend.dst);
    // Unit 0 explicitly: others bind extra textures on unit 1 and may leave it active.
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, textureName);

    constexpr GLsizei stride = sizeof(V3F_C4B_T2F);
    // Bound before the attribute pointers are set: each pointer call records the buffer bound at
    // that moment, and its last argument is then an offset into it.
    glBindBuffer(GL_ARRAY_BUFFER, m_vertexBuffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(m_vertices.size() * stride),
                 m_vertices.data(), GL_STREAM_DRAW);
    glEnableVertexAttribArray(GLProgram::VERTEX_ATTRIB_POSITION);
    glEnableVertexAttribArray(GLProgram::VERTEX_ATTRIB_COLOR);
    glEnableVertexAttribArray(GLProgram::VERTEX_ATTRIB_TEX_COORD);
    glVertexAttribPointer(GLProgram::VERTEX_ATTRIB_POSITION, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(V3F_C4B_T2F, x)));
    // GL_TRUE scales the colour bytes to 0 to 1, so 255 reaches the shader as 1.0.
    glVertexAttribPointer(GLProgram::VERTEX_ATTRIB_COLOR, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                          reinterpret_cast<const void*>(offsetof(V3F_C4B_T2F, color)));
    glVertexAttribPointer(GLProgram::VERTEX_ATTRIB_TEX_COORD, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(V3F_C4B_T2F, u)));
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_indexBuffer);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(m_indices.size() * sizeof(GLushort)), m_indices.data(),
                 GL_STREAM_DRAW);
    GLint scissor[4];
    const bool scissored = batchScissor(scissor);
    if (scissored) {
        glEnable(GL_SCISSOR_TEST);
        glScissor(scissor[0], scissor[1], scissor[2], scissor[3]);
    }
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(m_indices.size()), GL_UNSIGNED_SHORT,
                   nullptr);
    if (scissored) {
        // Left enabled, the test would cut later draws and clears to this box.
        glDisable(GL_SCISSOR_TEST);
    }
    // Has to run before the arrays, texture and program are cleared below.
    if (m_capture) {
        capture();
        if (scissored) {
            m_capture->back().scissored = true;
            std::copy(scissor, scissor + 4, m_capture->back().scissor);
        }
    }
    // Code that draws from client memory must not find our buffers bound.
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
    ++m_drawCalls;
    ENGINE_CHECK_GL_ERROR_DEBUG();

    m_vertices.clear();
    m_indices.clear();
    m_hasBatch = false;
    m_texture = nullptr;
    m_program = nullptr;
    m_flushing = false;
}

// Turns the batch's change rectangle into a window-pixel box for glScissor. False means draw
// unscissored: some draw gave no rectangle, the projection does not suit, or the box covers the
// viewport.
bool QuadRenderer::batchScissor(GLint box[4]) const {
    if (m_batchChangesAll || !m_batchHasChanges) {
        return false;
    }
    GLint viewport[4] = {0, 0, 0, 0};
    glGetIntegerv(GL_VIEWPORT, viewport);
    // The rectangle's corners through the projection into window pixels.
    float low[2] = {std::numeric_limits<float>::max(), std::numeric_limits<float>::max()};
    float high[2] = {std::numeric_limits<float>::lowest(), std::numeric_limits<float>::lowest()};
    const Rect& r = m_batchChanges;
    for (const Vec2& p : {Vec2(r.getMinX(), r.getMinY()), Vec2(r.getMaxX(), r.getMinY()),
                          Vec2(r.getMinX(), r.getMaxY()), Vec2(r.getMaxX(), r.getMaxY())}) {
        const float* m = m_projection.m;
        // The rectangle lies at z = 0, so the matrix's z column is left out.
        const float w = m[3] * p.x + m[7] * p.y + m[15];
        // Written as a negation so that a NaN is refused too.
        if (!(w > 0.0f)) {
            return false;  // not a projection that a box in the plane can be carried through
        }
        const float ndc[2] = {(m[0] * p.x + m[4] * p.y + m[12]) / w,
                              (m[1] * p.x + m[5] * p.y + m[13]) / w};
        for (int axis = 0; axis < 2; ++axis) {
            // In a viewport 800 wide starting at 0, an ndc of 0.5 gives 1.5 * 0.5 * 800 = pixel
            // 600.
            const float pixel = viewport[axis] + (ndc[axis] + 1.0f) * 0.5f * viewport[axis + 2];
            low[axis] = std::min(low[axis], pixel);
            high[axis] = std::max(high[axis], pixel);
        }
    }
    // Widened by a pixel each way: a pixel whose centre lies on the edge, or a rounding away
    // from it, is still drawn.
    GLint edges[4];
    for (int axis = 0; axis < 2; ++axis) {
        const float lowest = static_cast<float>(viewport[axis]);
        const float highest = static_cast<float>(viewport[axis] + viewport[axis + 2]);
        // Off the viewport the box is empty: nothing is drawn.
        edges[axis] = static_cast<GLint>(std::clamp(std::floor(low[axis]) - 1.0f, lowest, highest));
        // Pixels 100 to 200 widen to edges 99 and 201, so a box 102 wide. A box from -300 to -200
        // clamps to 0 on both sides and has no width.
        edges[axis + 2] =
            static_cast<GLint>(std::clamp(std::ceil(high[axis]) + 1.0f, lowest, highest));
    }
    if (edges[0] <= viewport[0] && edges[1] <= viewport[1] &&
        edges[2] >= viewport[0] + viewport[2] && edges[3] >= viewport[1] + viewport[3]) {
        return false;  // the whole viewport: no box needed
    }
    box[0] = edges[0];
    box[1] = edges[1];
    // glScissor rejects negative sizes, so the size stops at zero.
    box[2] = std::max(edges[2] - edges[0], 0);
    box[3] = std::max(edges[3] - edges[1], 0);
    return true;
}

void QuadRenderer::capture() {
    CapturedBatch batch;
    GLint framebuffer = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &framebuffer);
    batch.framebuffer = static_cast<GLuint>(framebuffer);
    if (m_texture) {
        batch.texture = m_texture->getNameForSampling();
        batch.textureWidth = m_texture->getPixelsWide();
        batch.textureHeight = m_texture->getPixelsHigh();
    }
    batch.program = m_program->getProgram();
    // Looked up with findGLProgram, which neither builds nor reloads, so capturing does not change
    // the cache.
    GLProgramCache& cache = GLProgramCache::getInstance();
    batch.standardProgram =
        m_program.get() == cache.findGLProgram(GLProgram::SHADER_POSITION_TEXTURE_COLOR) ||
        m_program.get() == cache.findGLProgram(GLProgram::SHADER_POSITION_COLOR);
    batch.blend = m_blend;
    batch.projection = m_projection;
    batch.vertices = m_vertices;
    batch.indices = m_indices;
    m_capture->push_back(std::move(batch));
}

void QuadRenderer::setProjection(const Mat4& projection) {
    // Pending vertices are still untransformed and belong to the old projection.
    flush();
    m_projection = projection;
    if (m_fingerprinting || m_fingerprintOnly) {
        // Identical vertices under another projection make a different picture, so the matrix is
        // hashed too.
        addToFingerprint(projection.m, sizeof projection.m);
    }
}

void QuadRenderer::setBatchingEnabled(bool enabled) {
    flush();
    m_batching = enabled;
}

void QuadRenderer::endFrame() {
    // Flushed before the counters are moved, so the last batch counts towards the frame it belongs
    // to.
    flush();
    ++m_frameSerial;
    m_lastDrawCalls = m_drawCalls;
    m_lastQuads = m_quads;
    m_drawCalls = 0;
    m_quads = 0;
}

// A pending batch is kept: its draw call is counted at its flush, after the reset, while its quads
// were counted when added and are lost from the total.
void QuadRenderer::resetCounters() {
    m_drawCalls = 0;
    m_quads = 0;
    m_lastDrawCalls = 0;
    m_lastQuads = 0;
}

void QuadRenderer::invalidateStateCache() {
    // m_generation is left as it is; ensureBuffers updates it when it makes new buffers at the
    // next draw.
    if (m_generation != GLContext::generation()) {
        m_vertexBuffer = 0;
        m_indexBuffer = 0;
    }
}

}  // namespace engine
