// Headless GL ES 1.x context on Mesa's surfaceless platform.
#include "MesaContext.h"

#include <EGL/eglext.h>
#include <GLES/gl.h>

#include <cstdio>

namespace mesa {
namespace {

EGLDisplay surfacelessDisplay() {
    // The platform-display entry point is an extension function fetched at run time. It is null
    // when the EGL library does not export it.
    auto getPlatformDisplay = reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(
        eglGetProcAddress("eglGetPlatformDisplayEXT"));
    if (getPlatformDisplay == nullptr) return EGL_NO_DISPLAY;
    // No attributes; with the default display, Mesa picks its own surfaceless device.
    return getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
}

} // namespace

// Does all its work here and never throws; callers learn of a failure through ok() and error().
HeadlessContext::HeadlessContext(int width, int height) : width_(width), height_(height) {
    create();
}

// Each failing step returns through fail(). Handles not yet created keep their EGL_NO_ values, so
// ok() stays false and the destructor frees only what exists.
void HeadlessContext::create() {
    display_ = surfacelessDisplay();
    if (display_ == EGL_NO_DISPLAY)
        return fail("eglGetPlatformDisplayEXT(EGL_PLATFORM_SURFACELESS_MESA)");
    // Repeated initialisation of the same display is allowed and cheap; the display is never
    // terminated because other contexts of the process may still use it.
    if (!eglInitialize(display_, nullptr, nullptr)) return fail("eglInitialize");
    if (!eglBindAPI(EGL_OPENGL_ES_API)) return fail("eglBindAPI");

    // EGL returns configs with at least these sizes, so readPixels can rely on 8 bits per channel.
    const EGLint configAttribs[] = {EGL_SURFACE_TYPE,
                                    EGL_PBUFFER_BIT,
                                    EGL_RENDERABLE_TYPE,
                                    EGL_OPENGL_ES_BIT,
                                    EGL_RED_SIZE,
                                    8,
                                    EGL_GREEN_SIZE,
                                    8,
                                    EGL_BLUE_SIZE,
                                    8,
                                    EGL_ALPHA_SIZE,
                                    8,
                                    EGL_DEPTH_SIZE,
                                    16,
                                    EGL_NONE};
    EGLConfig config = nullptr;
    EGLint count = 0;
    // Finding no config still counts as success for eglChooseConfig, so count must be checked too.
    if (!eglChooseConfig(display_, configAttribs, &config, 1, &count) || count < 1)
        return fail("eglChooseConfig");

    // The pbuffer has the same size readPixels reads back.
    const EGLint surfaceAttribs[] = {EGL_WIDTH, width_, EGL_HEIGHT, height_, EGL_NONE};
    surface_ = eglCreatePbufferSurface(display_, config, surfaceAttribs);
    if (surface_ == EGL_NO_SURFACE) return fail("eglCreatePbufferSurface");

    // Client version 1 selects OpenGL ES 1.x.
    const EGLint contextAttribs[] = {EGL_CONTEXT_CLIENT_VERSION, 1, EGL_NONE};
    context_ = eglCreateContext(display_, config, EGL_NO_CONTEXT, contextAttribs);
    if (context_ == EGL_NO_CONTEXT) return fail("eglCreateContext");
}

// If no display was ever obtained, nothing else was created either.
HeadlessContext::~HeadlessContext() {
    if (display_ == EGL_NO_DISPLAY) return;
    // Releases the context first if it is still current on this thread, so the thread is not left
    // bound to a destroyed context.
    if (context_ != EGL_NO_CONTEXT && eglGetCurrentContext() == context_) releaseCurrent();
    if (context_ != EGL_NO_CONTEXT) eglDestroyContext(display_, context_);
    if (surface_ != EGL_NO_SURFACE) eglDestroySurface(display_, surface_);
}

// Reads eglGetError right after the failing call. An error value of 12297 prints as "0x3009".
void HeadlessContext::fail(const char* step) {
    char code[16];
    std::snprintf(code, sizeof code, "0x%04X", static_cast<unsigned>(eglGetError()));
    error_ = std::string(step) + " failed, EGL error " + code;
}

// The pbuffer serves as both draw and read surface. The call returns false at once when
// construction failed.
bool HeadlessContext::makeCurrent() {
    return ok() && eglMakeCurrent(display_, surface_, surface_, context_) == EGL_TRUE;
}

// Uses whatever display is current, not this object's, so it also clears a context that another
// object made current.
void HeadlessContext::releaseCurrent() {
    EGLDisplay display = eglGetCurrentDisplay();
    if (display != EGL_NO_DISPLAY)
        eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
}

bool HeadlessContext::anyCurrent() {
    return eglGetCurrentContext() != EGL_NO_CONTEXT;
}

// The context must be current. glFinish waits until rendering is done; a pack alignment of 1 packs
// rows without padding.
std::vector<uint8_t> HeadlessContext::readPixels() const {
    std::vector<uint8_t> pixels(size_t(width_) * size_t(height_) * 4);
    glFinish();
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    return pixels;
}

HeadlessContext::Rgba HeadlessContext::at(const std::vector<uint8_t>& pixels, int x, int y) const {
    // Four bytes per pixel, row by row. With width 4, pixel (1, 2) starts at (2 * 4 + 1) * 4 = 36.
    // at() throws std::out_of_range past the end.
    const size_t i = (size_t(y) * size_t(width_) + size_t(x)) * 4;
    return Rgba{pixels.at(i), pixels.at(i + 1), pixels.at(i + 2), pixels.at(i + 3)};
}

} // namespace mesa
