#include <gtest/gtest.h>

#include "RenderFixture.h"
#include "engine/base/Log.h"
#include "engine/render/GLCheck.h"

using namespace engine;

// The message is fixed by the game's conventions: code, file, function, line.
TEST(GLCheck, LogsEachPendingErrorWithItsPlace) {
    REQUIRE_GL();
    ScopedLogCapture log;
    glBindTexture(0x1234, 0);  // GL_INVALID_ENUM
    EXPECT_EQ(checkGLError("Painter.cpp", "paint", 42), 1);
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(log.lines()[0].message, "OpenGL error 0x0500 in Painter.cpp paint 42");
    EXPECT_EQ(checkGLError("Painter.cpp", "paint", 43), 0);
    EXPECT_EQ(log.lines().size(), 1u);
#ifdef ENGINE_CHECK_GL
    glBindTexture(0x1234, 0);
    ENGINE_CHECK_GL_ERROR_DEBUG();
    EXPECT_EQ(log.count("OpenGL error 0x0500 in"), 2);
#endif
}
