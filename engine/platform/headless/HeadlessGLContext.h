#pragma once

#include <EGL/egl.h>

#include <memory>

#include "engine/render/GLContext.h"

namespace engine {

// An ES 2 context on Mesa's surfaceless EGL platform, with no surface and no default frame
// buffer (frame buffer 0 is incomplete): everything is drawn into FrameBuffers.
// The EGL display is initialised once and never terminated (terminating it at exit makes the
// leak checker report the driver's own allocations).
class HeadlessGLContext : public GLContext {
public:
    // A new context made current, or nullptr and a log line when EGL cannot provide one.
    static std::unique_ptr<HeadlessGLContext> create();
    // Releases the context (and unbinds it if it is current).
    ~HeadlessGLContext() override;

    bool makeCurrent() override;
    // No surface to present: flushes GL.
    void swapBuffers() override;
    bool isCurrent() const override;

private:
    HeadlessGLContext(EGLDisplay display, EGLContext context);

    EGLDisplay m_display;
    EGLContext m_context;
};

}  // namespace engine
