#pragma once

#include "FailureListener.h"
#include "engine/render/GLCheck.h"

namespace testsupport {

// For a test that provokes GL errors on purpose: while it lives, the checks log them without
// stopping the process (even where GL errors are fatal) and their lines fail no test.
class ExpectedGLErrors {
public:
    ExpectedGLErrors() : m_lines({"OpenGL error"}) {}

private:
    engine::ScopedNonFatalGLErrors m_nonFatal;
    ExpectedErrors m_lines;
};

}  // namespace testsupport
