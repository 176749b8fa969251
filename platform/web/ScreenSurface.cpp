// The program's GL window surface is the run's screen, which the page's canvas shows all of or,
// for an element wider than the scene fills, only the middle rows of (WebBackend.h): the
// program still sees the whole screen. EGL's surface size and GL's viewport are answered in
// the screen's terms; the browser's answer would be the canvas's. The web build links
// eglQuerySurface and glGetIntegerv through these wrappers (platform/CMakeLists.txt).
#include "WebBackend.h"

#include <EGL/egl.h>
#include <GLES/gl.h>
#include <emscripten/html5_webgl.h>

extern "C" EGLBoolean __real_eglQuerySurface(EGLDisplay display, EGLSurface surface,
                                             EGLint attribute, EGLint* value);
extern "C" void __real_glGetIntegerv(GLenum pname, GLint* data);

extern "C" EGLBoolean __wrap_eglQuerySurface(EGLDisplay display, EGLSurface surface,
                                             EGLint attribute, EGLint* value) {
    const EGLBoolean answered = __real_eglQuerySurface(display, surface, attribute, value);
    const platform::WebBackend* backend = platform::runningBrowserBackend();
    if (answered && backend != nullptr && value != nullptr) {
        if (attribute == EGL_WIDTH) *value = backend->screenWidth();
        if (attribute == EGL_HEIGHT) *value = backend->screenHeight();
    }
    return answered;
}

extern "C" void __wrap_glGetIntegerv(GLenum pname, GLint* data) {
    // Made while no context is current, the call does nothing, as on the desktop.
    if (emscripten_webgl_get_current_context() == 0) return;
    __real_glGetIntegerv(pname, data);
    const platform::WebBackend* backend = platform::runningBrowserBackend();
    // The viewport on the canvas starts below it by the screen's rows under the canvas.
    if (pname == GL_VIEWPORT && backend != nullptr && data != nullptr)
        data[1] += backend->screenRowsBelow();
}
