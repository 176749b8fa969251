// The EGL half of the recording double: its answers and the failures a test injects.
// Every EGL entry point records itself in the same log as the GL calls (GLRecorder.h);
// reset() there restores these defaults too.
#pragma once

#include <cstdint>

namespace gldouble {

struct EGLAnswers {
    // eglGetProcAddress("eglGetPlatformDisplayEXT") answers null, so the default display
    // comes from eglGetDisplay.
    bool noPlatformDisplay = false;
    bool initializeFails = false;
    int32_t major = 1; // the version eglInitialize reports
    int32_t minor = 5;
    bool chooseConfigFails = false; // returns EGL_FALSE
    int32_t configCount = 1;        // the count eglChooseConfig reports (clamped to the room given)
    bool createContextFails = false;
    bool createSurfaceFails = false;
    bool makeCurrentFails = false;
    bool querySurfaceFails = false;
    // The surface size eglQuerySurface reports; zero takes the size the pbuffer was made with.
    int32_t surfaceWidth = 0;
    int32_t surfaceHeight = 0;
    int32_t error = 0x3000; // what eglGetError returns (EGL_SUCCESS by default)
};

// The answers in force; tests change them before the code under test runs.
EGLAnswers& egl();

// What the double's EGL state holds after the calls so far.
struct EGLState {
    void* currentContext = nullptr;
    void* currentDraw = nullptr;
    int32_t pbufferWidth = 0;
    int32_t pbufferHeight = 0;
};
const EGLState& eglState();

// The handles the double gives out, for comparing with what a view stored.
void* eglDisplayHandle();
void* eglConfigHandle();
void* eglContextHandle();
void* eglSurfaceHandle();

} // namespace gldouble
