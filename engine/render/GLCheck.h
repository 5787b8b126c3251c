#pragma once

#include <GLES2/gl2.h>

namespace engine {

// Logs every pending glGetError as "OpenGL error 0x%04X in <file> <function> <line>".
// Returns the number of errors found (0 when GL is clean).
int checkGLError(const char* file, const char* function, int line);

}  // namespace engine

// Active in builds with ENGINE_CHECK_GL defined (debug builds); a no-op otherwise.
#ifdef ENGINE_CHECK_GL
#define ENGINE_CHECK_GL_ERROR_DEBUG() ::engine::checkGLError(__FILE__, __func__, __LINE__)
#else
#define ENGINE_CHECK_GL_ERROR_DEBUG() \
    do {                              \
    } while (false)
#endif
