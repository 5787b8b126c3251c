#pragma once

namespace engine {

// A GL ES 2 context owned by a platform. GL objects (textures, programs, frame buffers) belong to
// the context that was current when they were made; when a context is lost they are gone, and
// the engine's reload path (GLProgramCache::reloadAllGLPrograms, TextureCache::reloadAllTextures,
// FrameBuffer::recreate) makes them again in the new one.
class GLContext {
public:
    GLContext();
    virtual ~GLContext() = default;
    GLContext(const GLContext&) = delete;
    GLContext& operator=(const GLContext&) = delete;

    virtual bool makeCurrent() = 0;
    virtual void swapBuffers() = 0;
    virtual bool isCurrent() const = 0;

    // Counts contexts: every new context (and every newContextBegan call) starts a new
    // generation. GL objects remember the generation they were made in and never delete names
    // from an older one, since those names may belong to unrelated objects of the new context.
    static unsigned int generation();
    // For platforms whose context is replaced behind their back (a lost surface).
    static void newContextBegan();
};

}  // namespace engine
