// The EGL entry points the project calls, each recording itself into the shared log and
// answering from EGLAnswers, so that tests can make any step of an EGL set-up fail.
#include "EGLDouble.h"
#include "GLRecorder.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>

#include <algorithm>
#include <cstring>

namespace {

using gldouble::record;

// Distinct addresses stand for the display, config, context and surface.
char displayToken, configToken, contextToken, surfaceToken;

// The answers a test set and the state the calls built, kept together so one reset replaces both.
struct Double {
    gldouble::EGLAnswers answers;
    gldouble::EGLState state;
};

// A function-local static, so it is built on first use, including from the reset hook registered
// during static initialisation.
Double& current() {
    static Double d;
    return d;
}

// Runs during static initialisation and registers a hook that swaps in a default Double, putting
// every answer and state field back to its default.
[[maybe_unused]] const bool registered = [] {
    gldouble::addResetHook([] { current() = Double{}; });
    return true;
}();

// Pointers go into the log as doubles, the type of its numeric arguments.
double ptr(const void* p) {
    return static_cast<double>(reinterpret_cast<uintptr_t>(p));
}

// Copies an EGL_NONE-terminated attribute list, terminator included, into data.
void copyAttributes(gldouble::Call& call, const EGLint* list) {
    // A null list records nothing; otherwise key and value pairs are copied until EGL_NONE, so
    // {EGL_WIDTH, 64, EGL_NONE} adds three numbers.
    if (list == nullptr) return;
    for (;; list += 2) {
        call.data.push_back(static_cast<float>(list[0]));
        if (list[0] == EGL_NONE) return;
        call.data.push_back(static_cast<float>(list[1]));
    }
}

// Reached only through the pointer eglGetProcAddress hands out. It records its arguments and gives
// the same display token as eglGetDisplay.
EGLDisplay platformDisplay(EGLenum platform, void* nativeDisplay, const EGLint* attributes) {
    gldouble::Call& c = record("eglGetPlatformDisplayEXT", {double(platform), ptr(nativeDisplay)});
    copyAttributes(c, attributes);
    return &displayToken;
}

} // namespace

namespace gldouble {

EGLAnswers& egl() {
    return current().answers;
}
const EGLState& eglState() {
    return current().state;
}
// The handles are the same tokens the entry points return, so a test can check what a view stored.
void* eglDisplayHandle() {
    return &displayToken;
}
void* eglConfigHandle() {
    return &configToken;
}
void* eglContextHandle() {
    return &contextToken;
}
void* eglSurfaceHandle() {
    return &surfaceToken;
}

} // namespace gldouble

extern "C" {

__eglMustCastToProperFunctionPointerType eglGetProcAddress(const char* procname) {
    record("eglGetProcAddress", {});
    // Only eglGetPlatformDisplayEXT is known, and noPlatformDisplay hides it as well; every other
    // name gives null.
    if (procname != nullptr && std::strcmp(procname, "eglGetPlatformDisplayEXT") == 0 &&
        !current().answers.noPlatformDisplay)
        return reinterpret_cast<__eglMustCastToProperFunctionPointerType>(&platformDisplay);
    return nullptr;
}

EGLDisplay eglGetDisplay(EGLNativeDisplayType displayId) {
    record("eglGetDisplay", {ptr(reinterpret_cast<const void*>(displayId))});
    return &displayToken;
}

EGLBoolean eglInitialize(EGLDisplay dpy, EGLint* major, EGLint* minor) {
    record("eglInitialize", {ptr(dpy)});
    const auto& a = current().answers;
    // A failing call leaves major and minor as the caller had them.
    if (a.initializeFails) return EGL_FALSE;
    if (major != nullptr) *major = a.major;
    if (minor != nullptr) *minor = a.minor;
    return EGL_TRUE;
}

EGLBoolean eglChooseConfig(EGLDisplay dpy, const EGLint* attribList, EGLConfig* configs,
                           EGLint configSize, EGLint* numConfig) {
    gldouble::Call& c = record("eglChooseConfig", {ptr(dpy), double(configSize)});
    copyAttributes(c, attribList);
    const auto& a = current().answers;
    if (a.chooseConfigFails) return EGL_FALSE;
    // configCount is clamped to 0..configSize: configCount 3 with room for 1 writes one handle and
    // reports 1. With configs null the unclamped count is reported, as a query for how many
    // configs exist.
    const EGLint count = std::max(0, std::min(a.configCount, configSize));
    for (EGLint i = 0; configs != nullptr && i < count; ++i)
        configs[i] = &configToken;
    if (numConfig != nullptr) *numConfig = configs != nullptr ? count : a.configCount;
    return EGL_TRUE;
}

EGLContext eglCreateContext(EGLDisplay dpy, EGLConfig config, EGLContext shareContext,
                            const EGLint* attribList) {
    gldouble::Call& c =
        record("eglCreateContext", {ptr(dpy), ptr(config), ptr(shareContext), ptr(attribList)});
    copyAttributes(c, attribList);
    return current().answers.createContextFails ? EGL_NO_CONTEXT : &contextToken;
}

EGLSurface eglCreatePbufferSurface(EGLDisplay dpy, EGLConfig config, const EGLint* attribList) {
    gldouble::Call& c = record("eglCreatePbufferSurface", {ptr(dpy), ptr(config)});
    copyAttributes(c, attribList);
    if (current().answers.createSurfaceFails) return EGL_NO_SURFACE;
    auto& s = current().state;
    // Width and height are kept only for a surface that was created, for eglQuerySurface to fall
    // back on.
    for (const EGLint* p = attribList; p != nullptr && *p != EGL_NONE; p += 2) {
        if (p[0] == EGL_WIDTH) s.pbufferWidth = p[1];
        if (p[0] == EGL_HEIGHT) s.pbufferHeight = p[1];
    }
    return &surfaceToken;
}

EGLSurface eglCreateWindowSurface(EGLDisplay dpy, EGLConfig config, EGLNativeWindowType window,
                                  const EGLint* attribList) {
    gldouble::Call& c = record("eglCreateWindowSurface",
                               {ptr(dpy), ptr(config), ptr(reinterpret_cast<const void*>(window))});
    copyAttributes(c, attribList);
    if (current().answers.createSurfaceFails) return EGL_NO_SURFACE;
    return &surfaceToken;
}

EGLBoolean eglMakeCurrent(EGLDisplay dpy, EGLSurface draw, EGLSurface read, EGLContext ctx) {
    record("eglMakeCurrent", {ptr(dpy), ptr(draw), ptr(read), ptr(ctx)});
    // A failing call leaves the current context and draw surface as they were.
    if (current().answers.makeCurrentFails) return EGL_FALSE;
    current().state.currentContext = ctx;
    current().state.currentDraw = draw;
    return EGL_TRUE;
}

EGLContext eglGetCurrentContext(void) {
    record("eglGetCurrentContext", {});
    return current().state.currentContext;
}

// Returns the set error every time; reading it does not reset it.
EGLint eglGetError(void) {
    record("eglGetError", {});
    return current().answers.error;
}

EGLBoolean eglWaitNative(EGLint engine) {
    record("eglWaitNative", {double(engine)});
    return EGL_TRUE;
}

EGLBoolean eglWaitGL(void) {
    record("eglWaitGL", {});
    return EGL_TRUE;
}

EGLBoolean eglQuerySurface(EGLDisplay dpy, EGLSurface surface, EGLint attribute, EGLint* value) {
    record("eglQuerySurface", {ptr(dpy), ptr(surface), double(attribute)});
    const auto& a = current().answers;
    const auto& s = current().state;
    // Fails for a null surface or value pointer, and for any attribute but width and height.
    if (a.querySurfaceFails || surface == EGL_NO_SURFACE || value == nullptr) return EGL_FALSE;
    // surfaceWidth 0 with a 64-wide pbuffer answers 64; surfaceWidth 100 answers 100 whatever the
    // pbuffer.
    if (attribute == EGL_WIDTH) {
        *value = a.surfaceWidth != 0 ? a.surfaceWidth : s.pbufferWidth;
        return EGL_TRUE;
    }
    if (attribute == EGL_HEIGHT) {
        *value = a.surfaceHeight != 0 ? a.surfaceHeight : s.pbufferHeight;
        return EGL_TRUE;
    }
    return EGL_FALSE;
}

EGLBoolean eglDestroySurface(EGLDisplay dpy, EGLSurface surface) {
    record("eglDestroySurface", {ptr(dpy), ptr(surface)});
    return EGL_TRUE;
}

EGLBoolean eglDestroyContext(EGLDisplay dpy, EGLContext ctx) {
    record("eglDestroyContext", {ptr(dpy), ptr(ctx)});
    // Only the current context is forgotten; currentDraw keeps the last surface, and
    // eglDestroySurface changes no state.
    if (current().state.currentContext == ctx) current().state.currentContext = nullptr;
    return EGL_TRUE;
}

} // extern "C"
