#include "engine/render/GLCheck.h"

#include <cstdlib>

#include "engine/base/Log.h"

namespace engine {
namespace {

int g_nonFatalScopes = 0;

}  // namespace

bool glErrorsAreFatal() {
#ifdef ENGINE_GL_ERRORS_FATAL
    return g_nonFatalScopes == 0;
#else
    return false;
#endif
}

ScopedNonFatalGLErrors::ScopedNonFatalGLErrors() {
    ++g_nonFatalScopes;
}

ScopedNonFatalGLErrors::~ScopedNonFatalGLErrors() {
    --g_nonFatalScopes;
}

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
    if (found > 0 && glErrorsAreFatal()) {
        ENGINE_LOG_ERROR("gl", "GL errors are fatal in this build: stopping");
        std::abort();
    }
    return found;
}

}  // namespace engine
