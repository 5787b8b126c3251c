// Linked into the test binaries that draw: as each test ends, GL errors still pending on the
// current context are logged, so the failure listener fails the test that left them.

#include <EGL/egl.h>
#include <gtest/gtest.h>

#include <string>

#include "FailureListener.h"
#include "engine/render/GLCheck.h"

namespace {

void drainPendingGLErrors() {
    if (eglGetCurrentContext() == EGL_NO_CONTEXT) {
        return;
    }
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    const std::string name =
        test ? std::string(test->test_suite_name()) + "." + test->name() : std::string("a test");
    engine::checkGLError("the end of", name.c_str(), 0);
}

[[maybe_unused]] const bool g_registered = [] {
    testsupport::addEndOfTestCheck(drainPendingGLErrors);
    return true;
}();

}  // namespace
