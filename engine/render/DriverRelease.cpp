#include "engine/render/DriverRelease.h"

#include <GLES2/gl2.h>

#include "engine/render/GLCheck.h"

namespace engine {

namespace {

// The driver reuses the first finished scene it finds, so each clear lands in another scene
// only while the ones before it are still queued; a scene ends what it held when it is
// reused. Two are in use after an ordinary frame, more when the rasteriser falls behind (two
// busy cores); eight tiny clears cost next to nothing.
constexpr int kScenes = 8;

// GL runs on the engine thread alone; so do these.
bool g_releaseAsked = false;

}  // namespace

void releaseDeletedGLObjectsAfterStep() {
    g_releaseAsked = true;
}

bool takeDeletedGLObjectsRelease() {
    const bool asked = g_releaseAsked;
    g_releaseAsked = false;
    return asked;
}

void releaseDeletedGLObjects() {
    GLint previousFramebuffer = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previousFramebuffer);
    GLint previousTexture = 0;
    glActiveTexture(GL_TEXTURE0);
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &previousTexture);
    GLfloat clearColor[4];
    glGetFloatv(GL_COLOR_CLEAR_VALUE, clearColor);
    const GLboolean scissor = glIsEnabled(GL_SCISSOR_TEST);

    GLuint texture = 0;
    GLuint framebuffer = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glGenFramebuffers(1, &framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, 0);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE) {
        // A scissor box elsewhere would make the clears clear nothing.
        glDisable(GL_SCISSOR_TEST);
        glClearColor(0, 0, 0, 0);
        for (int i = 0; i < kScenes; ++i) {
            glClear(GL_COLOR_BUFFER_BIT);
            glFlush();
        }
    }
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previousFramebuffer));
    glDeleteFramebuffers(1, &framebuffer);
    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(previousTexture));
    glDeleteTextures(1, &texture);
    glClearColor(clearColor[0], clearColor[1], clearColor[2], clearColor[3]);
    if (scissor) {
        glEnable(GL_SCISSOR_TEST);
    }
    ENGINE_CHECK_GL_ERROR_DEBUG();
}

}  // namespace engine
