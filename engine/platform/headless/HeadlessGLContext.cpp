/*
 * Builds an OpenGL ES 2 context with no window behind it and hands it out already current.
 * Creation runs through one process-wide display, checks by extension name that the driver can
 * work without a surface and without a config, and then binds the context. Each step that fails
 * logs its reason and yields nullptr, so a caller who gets an object can issue GL calls at once.
 * With no surface, drawing needs a frame buffer object that the caller makes.
 */
#include "engine/platform/headless/HeadlessGLContext.h"

#include <EGL/eglext.h>
#include <GLES2/gl2.h>

#include <cstring>

#include "engine/base/Log.h"

namespace engine {

namespace {

constexpr const char* kTag = "HeadlessGLContext";

// Matches whole names in a space-separated list, since strstr alone also finds prefixes. Looking
// for EGL_KHR_image in "EGL_KHR_image_base EGL_KHR_image", the first hit is followed by '_' and
// rejected, the search skips 13 characters, and the second hit, between a space and the end, is
// accepted. A null list counts as empty.
bool hasExtension(const char* list, const char* name) {
    if (!list) {
        return false;
    }
    size_t length = std::strlen(name);
    for (const char* p = list; (p = std::strstr(p, name)) != nullptr; p += length) {
        bool startOk = p == list || p[-1] == ' ';
        bool endOk = p[length] == ' ' || p[length] == '\0';
        if (startOk && endOk) {
            return true;
        }
    }
    return false;
}

// The display is made once per process and deliberately never terminated.
EGLDisplay sharedDisplay() {
    // The lambda runs on the first call only, and its result is kept even when it is
    // EGL_NO_DISPLAY: after one failure later calls fail too, without another attempt or log line.
    static EGLDisplay display = [] {
        // Querying with EGL_NO_DISPLAY asks for client extensions, the ones known before a display
        // exists. EGL implementations without that feature return null here, which hasExtension
        // treats as not found.
        const char* clientExtensions = eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS);
        if (!hasExtension(clientExtensions, "EGL_MESA_platform_surfaceless")) {
            ENGINE_LOG_ERROR(kTag,
                             "EGL has no surfaceless platform (EGL_MESA_platform_surfaceless)");
            return EGL_NO_DISPLAY;
        }
        auto getPlatformDisplay = reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(
            eglGetProcAddress("eglGetPlatformDisplayEXT"));
        if (!getPlatformDisplay) {
            ENGINE_LOG_ERROR(kTag, "eglGetPlatformDisplayEXT is not available");
            return EGL_NO_DISPLAY;
        }
        EGLDisplay d =
            getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
        EGLint major = 0;
        EGLint minor = 0;
        if (d == EGL_NO_DISPLAY || !eglInitialize(d, &major, &minor)) {
            ENGINE_LOG_ERROR(kTag, "cannot initialise the surfaceless EGL display (0x%04X)",
                             eglGetError());
            return EGL_NO_DISPLAY;
        }
        return d;
    }();
    return display;
}

}  // namespace

std::unique_ptr<HeadlessGLContext> HeadlessGLContext::create() {
    EGLDisplay display = sharedDisplay();
    if (display == EGL_NO_DISPLAY) {
        return nullptr;
    }
    const char* extensions = eglQueryString(display, EGL_EXTENSIONS);
    // Either extension will do: both allow the EGL_NO_CONFIG_KHR passed to eglCreateContext below.
    if (!hasExtension(extensions, "EGL_KHR_no_config_context") &&
        !hasExtension(extensions, "EGL_MESA_configless_context")) {
        ENGINE_LOG_ERROR(kTag, "EGL cannot make a context without a config");
        return nullptr;
    }
    if (!eglBindAPI(EGL_OPENGL_ES_API)) {
        ENGINE_LOG_ERROR(kTag, "eglBindAPI(EGL_OPENGL_ES_API) failed (0x%04X)", eglGetError());
        return nullptr;
    }
    const EGLint attributes[] = {EGL_CONTEXT_CLIENT_VERSION, 2, EGL_NONE};
    EGLContext context = eglCreateContext(display, EGL_NO_CONFIG_KHR, EGL_NO_CONTEXT, attributes);
    if (context == EGL_NO_CONTEXT) {
        ENGINE_LOG_ERROR(kTag, "eglCreateContext failed (0x%04X)", eglGetError());
        return nullptr;
    }
    std::unique_ptr<HeadlessGLContext> result(new HeadlessGLContext(display, context));
    // On failure the unique_ptr destroys the context again, so nothing leaks.
    if (!result->makeCurrent()) {
        return nullptr;
    }
    return result;
}

HeadlessGLContext::HeadlessGLContext(EGLDisplay display, EGLContext context)
    : m_display(display), m_context(context) {}

HeadlessGLContext::~HeadlessGLContext() {
    // EGL puts off destroying a context while it is current, so it is unbound first. Another
    // context that is current stays bound.
    if (isCurrent()) {
        eglMakeCurrent(m_display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    }
    eglDestroyContext(m_display, m_context);
}

bool HeadlessGLContext::makeCurrent() {
    if (!eglMakeCurrent(m_display, EGL_NO_SURFACE, EGL_NO_SURFACE, m_context)) {
        ENGINE_LOG_ERROR(kTag, "eglMakeCurrent failed (0x%04X)", eglGetError());
        return false;
    }
    return true;
}

void HeadlessGLContext::swapBuffers() {
    glFlush();
}

bool HeadlessGLContext::isCurrent() const {
    return eglGetCurrentContext() == m_context;
}

}  // namespace engine
