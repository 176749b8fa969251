// WebGL has no off-screen pbuffers, and Emscripten's EGL leaves eglCreatePbufferSurface out.
// The views ask the platform what GL draws on (platform/GLTarget.h) and in a web page make a
// window surface on the canvas instead; this entry point only completes the EGL the program is
// written against, and answers as EGL does when a surface type is not supported.
#include <EGL/egl.h>

extern "C" EGLSurface eglCreatePbufferSurface(EGLDisplay /*display*/, EGLConfig /*config*/,
                                              const EGLint* /*attributes*/) {
    return EGL_NO_SURFACE;
}
