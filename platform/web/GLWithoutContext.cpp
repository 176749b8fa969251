// On the desktop a GL call made while no context is current does nothing (Mesa ignores it);
// Emscripten's GL emulation throws instead, as it reaches for the current context's state. The
// water surface sets up its textures before the view has made a context, so the web build
// links every GL entry point the program uses through these wrappers, which keep the desktop's
// rule. cmake/WebDependencies.cmake reads the linker's --wrap flags from WATER_GL_CALLS below:
// keep each entry an X(glName, ...) line of its own. glGetIntegerv's wrapper, below the list,
// also lets the page's screen answer GL's viewport in its own terms (ScreenSurface.cpp).
#include <GLES/gl.h>
#include <emscripten/html5_webgl.h>

namespace {

bool contextCurrent() {
    return emscripten_webgl_get_current_context() != 0;
}

} // namespace

// clang-format off
#define WATER_GL_CALLS(X)                                                                          \
    X(glBindTexture, (GLenum target, GLuint texture), (target, texture))                           \
    X(glBlendFunc, (GLenum sfactor, GLenum dfactor), (sfactor, dfactor))                           \
    X(glClear, (GLbitfield mask), (mask))                                                          \
    X(glClearColor, (GLfloat r, GLfloat g, GLfloat b, GLfloat a), (r, g, b, a))                    \
    X(glColor4f, (GLfloat r, GLfloat g, GLfloat b, GLfloat a), (r, g, b, a))                       \
    X(glDeleteTextures, (GLsizei n, const GLuint* textures), (n, textures))                        \
    X(glDepthFunc, (GLenum func), (func))                                                          \
    X(glDisable, (GLenum cap), (cap))                                                              \
    X(glDisableClientState, (GLenum array), (array))                                               \
    X(glDrawArrays, (GLenum mode, GLint first, GLsizei count), (mode, first, count))               \
    X(glEnable, (GLenum cap), (cap))                                                               \
    X(glEnableClientState, (GLenum array), (array))                                                \
    X(glFlush, (void), ())                                                                         \
    X(glGetFloatv, (GLenum pname, GLfloat* data), (pname, data))                                   \
    X(glLoadIdentity, (void), ())                                                                  \
    X(glMatrixMode, (GLenum mode), (mode))                                                         \
    X(glMultMatrixf, (const GLfloat* m), (m))                                                      \
    X(glPixelStorei, (GLenum pname, GLint param), (pname, param))                                  \
    X(glReadPixels, (GLint x, GLint y, GLsizei w, GLsizei h, GLenum format, GLenum type,           \
                     void* pixels), (x, y, w, h, format, type, pixels))                            \
    X(glRotatef, (GLfloat angle, GLfloat x, GLfloat y, GLfloat z), (angle, x, y, z))               \
    X(glScalef, (GLfloat x, GLfloat y, GLfloat z), (x, y, z))                                      \
    X(glShadeModel, (GLenum mode), (mode))                                                         \
    X(glTexCoordPointer, (GLint size, GLenum type, GLsizei stride, const void* pointer),           \
      (size, type, stride, pointer))                                                               \
    X(glTexEnvi, (GLenum target, GLenum pname, GLint param), (target, pname, param))               \
    X(glTexImage2D, (GLenum target, GLint level, GLint internalformat, GLsizei w, GLsizei h,       \
                     GLint border, GLenum format, GLenum type, const void* pixels),                \
      (target, level, internalformat, w, h, border, format, type, pixels))                         \
    X(glTexParameterf, (GLenum target, GLenum pname, GLfloat param), (target, pname, param))       \
    X(glTranslatef, (GLfloat x, GLfloat y, GLfloat z), (x, y, z))                                  \
    X(glVertexPointer, (GLint size, GLenum type, GLsizei stride, const void* pointer),             \
      (size, type, stride, pointer))

#define WATER_WRAP(name, params, args)                                                             \
    extern "C" void __real_##name params;                                                          \
    extern "C" void __wrap_##name params {                                                         \
        if (contextCurrent()) __real_##name args;                                                  \
    }
// clang-format on

WATER_GL_CALLS(WATER_WRAP)

// Supplied where the program draws a screen the canvas shows part of (the web platform's
// ScreenSurface.cpp); programs without one get GL's own answer.
extern "C" void water_viewport_on_screen(GLint* viewport) __attribute__((weak));

extern "C" void __real_glGetIntegerv(GLenum pname, GLint* data);
extern "C" void __wrap_glGetIntegerv(GLenum pname, GLint* data) {
    if (!contextCurrent()) return;
    __real_glGetIntegerv(pname, data);
    if (pname == GL_VIEWPORT && data != nullptr && water_viewport_on_screen != nullptr)
        water_viewport_on_screen(data);
}
