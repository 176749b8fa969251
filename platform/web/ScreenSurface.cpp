// The program's GL window surface is the run's screen, which the page's canvas shows all of or,
// for an element wider than the scene fills, only the middle rows of (WebBackend.h): the
// program still sees the whole screen. EGL's surface size and GL's viewport are answered in
// the screen's terms; the browser's answer would be the canvas's. The web build links
// eglQuerySurface through the wrapper below (platform/CMakeLists.txt), and GLWithoutContext.cpp's
// glGetIntegerv asks water_viewport_on_screen.
#include "WebBackend.h"

#include <EGL/egl.h>
#include <GLES/gl.h>

extern "C" EGLBoolean __real_eglQuerySurface(EGLDisplay display, EGLSurface surface,
                                             EGLint attribute, EGLint* value);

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

// GL's viewport, as glGetIntegerv answered it on the canvas (GLWithoutContext.cpp), in the
// screen's terms: the viewport starts below the canvas by the screen's rows under it.
extern "C" void water_viewport_on_screen(GLint* viewport) {
    if (const platform::WebBackend* backend = platform::runningBrowserBackend())
        viewport[1] += backend->screenRowsBelow();
}
