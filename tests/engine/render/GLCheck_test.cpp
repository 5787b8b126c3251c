#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <string>

#include "RenderFixture.h"
#include "engine/base/Log.h"
#include "engine/render/GLCheck.h"
#include "support/ExpectedGLErrors.h"
#include "support/ProbeRun.h"

using namespace engine;

// The message is fixed by the game's conventions: code, file, function, line.
TEST(GLCheck, LogsEachPendingErrorWithItsPlace) {
    REQUIRE_GL();
    testsupport::ExpectedGLErrors expectedGLErrors;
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

// A test that leaves a GL error behind fails, even where no check runs inside the engine; where
// GL errors are fatal, a check that finds one it was not told to expect stops the process.
TEST(GLCheck, PendingOrUnexpectedGLErrorsFailTheTest) {
    REQUIRE_GL();
    const testsupport::ProbeRun left = testsupport::runProbe("GLCheckProbe.DISABLED_LeavesAnError");
    EXPECT_NE(left.exitCode, 0) << left.output;
    EXPECT_NE(
        left.output.find("OpenGL error 0x0500 in the end of GLCheckProbe.DISABLED_LeavesAnError"),
        std::string::npos)
        << left.output;

    const testsupport::ProbeRun checked =
        testsupport::runProbe("GLCheckProbe.DISABLED_ChecksAnError");
    EXPECT_NE(checked.output.find("OpenGL error 0x0500 in probe.cpp"), std::string::npos)
        << checked.output;
#ifdef ENGINE_GL_ERRORS_FATAL
    EXPECT_EQ(checked.signal, SIGABRT) << checked.output;
    EXPECT_EQ(checked.output.find("still running"), std::string::npos) << checked.output;
#else
    EXPECT_EQ(checked.exitCode, 1) << checked.output;
    EXPECT_NE(checked.output.find("still running"), std::string::npos) << checked.output;
#endif
}

TEST(GLCheckProbe, DISABLED_LeavesAnError) {
    REQUIRE_GL();
    glBindTexture(0x1234, 0);
}

TEST(GLCheckProbe, DISABLED_ChecksAnError) {
    REQUIRE_GL();
    glBindTexture(0x1234, 0);
    checkGLError("probe.cpp", "probe", 1);
    std::printf("still running\n");
}
