#include "engine/render/GLCheck.h"

#include "engine/base/Log.h"

namespace engine {

int checkGLError(const char* file, const char* function, int line) {
    // GL keeps one flag per error kind, so a handful of reads drains them all; the bound guards
    // against a driver that keeps answering (no current context).
    int found = 0;
    for (int i = 0; i < 8; ++i) {
        GLenum error = glGetError();
        if (error == GL_NO_ERROR) {
            break;
        }
        ENGINE_LOG_ERROR("gl", "OpenGL error 0x%04X in %s %s %d\n", error, file, function, line);
        ++found;
    }
    return found;
}

}  // namespace engine
