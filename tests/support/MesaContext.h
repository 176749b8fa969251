// A headless OpenGL ES 1.x context on Mesa's surfaceless EGL platform, rendering into a
// pbuffer with llvmpipe: for tests that draw and read real pixels without a display server.
#pragma once

#include <EGL/egl.h>

#include <cstdint>
#include <string>
#include <vector>

namespace mesa {

class HeadlessContext {
  public:
    // Creates a width x height RGBA8888 pbuffer with a 16-bit depth buffer and a GL ES 1
    // context for it. It is not made current; see makeCurrent.
    HeadlessContext(int width, int height);
    ~HeadlessContext();
    HeadlessContext(const HeadlessContext&) = delete;
    HeadlessContext& operator=(const HeadlessContext&) = delete;

    // False when any step failed; error() then names the step and the EGL error code.
    bool ok() const { return context_ != EGL_NO_CONTEXT && surface_ != EGL_NO_SURFACE; }
    const std::string& error() const { return error_; }

    bool makeCurrent();
    // Leaves the calling thread with no current context.
    static void releaseCurrent();
    static bool anyCurrent();

    int width() const { return width_; }
    int height() const { return height_; }

    // The whole colour buffer as RGBA bytes, bottom row first (GL's order).
    std::vector<uint8_t> readPixels() const;
    // One pixel of a readPixels() result, x from the left, y from the bottom.
    struct Rgba {
        uint8_t r, g, b, a;
        bool operator==(const Rgba&) const = default;
    };
    Rgba at(const std::vector<uint8_t>& pixels, int x, int y) const;

  private:
    void create();
    void fail(const char* step);

    int width_;
    int height_;
    EGLDisplay display_ = EGL_NO_DISPLAY;
    EGLSurface surface_ = EGL_NO_SURFACE;
    EGLContext context_ = EGL_NO_CONTEXT;
    std::string error_;
};

} // namespace mesa
