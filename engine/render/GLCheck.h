#pragma once

#include <GLES2/gl2.h>

namespace engine {

// Logs every pending glGetError as "OpenGL error 0x%04X in <file> <function> <line>".
// Returns the number of errors found (0 when GL is clean). When GL errors are fatal, a check
// that found one aborts the process after logging it.
int checkGLError(const char* file, const char* function, int line);

// Fatal by default in builds with ENGINE_GL_ERRORS_FATAL (the debug and sanitizer presets), so
// that no run of the tests or of the game can pass over a GL error; logged only otherwise.
bool glErrorsAreFatal();

// While one lives, GL errors found by checks are logged only, whatever the build: for code
// that provokes them on purpose (a test of the check itself, of a lost context). Engine thread.
class ScopedNonFatalGLErrors {
public:
    ScopedNonFatalGLErrors();
    ~ScopedNonFatalGLErrors();
    ScopedNonFatalGLErrors(const ScopedNonFatalGLErrors&) = delete;
    ScopedNonFatalGLErrors& operator=(const ScopedNonFatalGLErrors&) = delete;
};

}  // namespace engine

// Active in builds with ENGINE_CHECK_GL defined (debug builds); a no-op otherwise.
#ifdef ENGINE_CHECK_GL
#define ENGINE_CHECK_GL_ERROR_DEBUG() ::engine::checkGLError(__FILE__, __func__, __LINE__)
#else
#define ENGINE_CHECK_GL_ERROR_DEBUG() \
    do {                              \
    } while (false)
#endif
