// The GL ES 1.x entry points the project calls, each recording itself into the log.
// Calls that read memory through a pointer copy what they read (matrices, images, the
// vertices and texture coordinates a draw takes), since the caller may reuse the memory.
#include "GLRecorder.h"

#include <GLES/gl.h>

#include <algorithm>
#include <cstring>

namespace {

using gldouble::record;

// One client array as the last pointer and enable calls left it; pointer is the caller's memory,
// read only when a draw is recorded, so it must still be valid then.
struct ClientArray {
    bool enabled = false;
    GLint size = 0;
    GLenum type = 0;
    GLsizei stride = 0;
    const void* pointer = nullptr;
};

// The GL state the recorded data depends on: the client arrays and the unpack alignment.
struct ClientState {
    ClientArray vertices;
    ClientArray texCoords;
    // Starts at 4, the GL default, and returns to 4 on reset because the hook replaces the whole
    // state with a fresh ClientState.
    GLint unpackAlignment = 4;
};

// Function-local static, built on first use whatever the order of static initialisation.
ClientState& client() {
    static ClientState s;
    return s;
}

// Runs at static initialisation and registers a hook so that every gldouble::reset() also forgets
// the client arrays and the unpack alignment; the flag itself is never read.
[[maybe_unused]] const bool registered = [] {
    gldouble::addResetHook([] { client() = ClientState{}; });
    return true;
}();

// Addresses are logged as doubles so that they fit the numeric argument list; a null pointer logs
// as 0.
double ptr(const void* p) {
    return static_cast<double>(reinterpret_cast<uintptr_t>(p));
}

// Any array other than vertices and texture coordinates gets nullptr, so its enable calls are
// recorded but change no state.
ClientArray* arrayFor(GLenum array) {
    if (array == GL_VERTEX_ARRAY) return &client().vertices;
    if (array == GL_TEXTURE_COORD_ARRAY) return &client().texCoords;
    return nullptr;
}

// Appends elements first..first+count-1 of an enabled float array to out.
void copyElements(const ClientArray& a, GLint first, GLsizei count, std::vector<float>& out) {
    // Only enabled GL_FLOAT arrays with a pointer are copied; any other type, a non-positive size
    // or a non-positive count adds nothing.
    if (!a.enabled || a.pointer == nullptr || a.type != GL_FLOAT || a.size <= 0 || count <= 0)
        return;
    // A stride of 0 means tightly packed, so a size of 3 gives a step of 12 bytes; a stride of 20
    // steps 20 bytes whatever the size.
    const size_t step = a.stride != 0 ? size_t(a.stride) : size_t(a.size) * sizeof(float);
    const auto* base = static_cast<const unsigned char*>(a.pointer);
    for (GLsizei i = 0; i < count; ++i) {
        const unsigned char* element = base + size_t(first + i) * step;
        for (GLint k = 0; k < a.size; ++k) {
            float v;
            // memcpy rather than a float load, since a byte stride need not keep each value
            // aligned.
            std::memcpy(&v, element + size_t(k) * sizeof(float), sizeof v);
            out.push_back(v);
        }
    }
}

// Packed 16-bit types are 2 bytes whatever the format; otherwise one byte per component is
// counted, so GL_RGBA is 4 and any unlisted format counts 1.
size_t bytesPerPixel(GLenum format, GLenum type) {
    if (type == GL_UNSIGNED_SHORT_5_6_5 || type == GL_UNSIGNED_SHORT_4_4_4_4 ||
        type == GL_UNSIGNED_SHORT_5_5_5_1)
        return 2;
    switch (format) {
    case GL_RGBA:
        return 4;
    case GL_RGB:
        return 3;
    case GL_LUMINANCE_ALPHA:
        return 2;
    default:
        return 1;
    }
}

// Bytes an image of this size occupies in client memory under an alignment.
size_t imageBytes(GLsizei width, GLsizei height, size_t pixelBytes, GLint alignment) {
    if (width <= 0 || height <= 0) return 0;
    const size_t align = alignment > 0 ? size_t(alignment) : 1;
    // Every row but the last is padded up to the alignment: 1 by 2 RGB at alignment 4 gives rows
    // of 4 bytes, and 4 + 3 = 7 bytes in all.
    const size_t row = (size_t(width) * pixelBytes + align - 1) / align * align;
    return row * size_t(height - 1) + size_t(width) * pixelBytes;
}

} // namespace

extern "C" {

void glEnable(GLenum cap) {
    record("glEnable", {double(cap)});
}
void glDisable(GLenum cap) {
    record("glDisable", {double(cap)});
}
void glDepthFunc(GLenum func) {
    record("glDepthFunc", {double(func)});
}
void glShadeModel(GLenum mode) {
    record("glShadeModel", {double(mode)});
}
void glBindTexture(GLenum target, GLuint texture) {
    record("glBindTexture", {double(target), double(texture)});
}

void glPixelStorei(GLenum pname, GLint param) {
    record("glPixelStorei", {double(pname), double(param)});
    // Only the unpack alignment is tracked; it applies to uploads recorded after this call, not to
    // earlier ones.
    if (pname == GL_UNPACK_ALIGNMENT) client().unpackAlignment = param;
}

void glTexImage2D(GLenum target, GLint level, GLint internalformat, GLsizei width, GLsizei height,
                  GLint border, GLenum format, GLenum type, const void* pixels) {
    gldouble::Call& c =
        record("glTexImage2D",
               {double(target), double(level), double(internalformat), double(width),
                double(height), double(border), double(format), double(type), ptr(pixels)});
    // With null pixels only the arguments are logged; otherwise the whole image, padding included,
    // is copied under the alignment current at this call.
    if (pixels != nullptr) {
        const size_t n =
            imageBytes(width, height, bytesPerPixel(format, type), client().unpackAlignment);
        const auto* p = static_cast<const uint8_t*>(pixels);
        c.bytes.assign(p, p + n);
    }
}

void glTexParameterf(GLenum target, GLenum pname, GLfloat param) {
    record("glTexParameterf", {double(target), double(pname), double(param)});
}

// Leaves the destination untouched, as a GL without a current context does.
void glGetFloatv(GLenum pname, GLfloat* data) {
    record("glGetFloatv", {double(pname), ptr(data)});
}

void glGetIntegerv(GLenum pname, GLint* data) {
    record("glGetIntegerv", {double(pname), ptr(data)});
    // The destination must hold every value set for pname, since all count values are written;
    // with no answer set, or a null destination, nothing is written.
    size_t count = 0;
    const int32_t* values = gldouble::integerAnswer(pname, &count);
    if (data != nullptr && values != nullptr) std::copy(values, values + count, data);
}

void glMatrixMode(GLenum mode) {
    record("glMatrixMode", {double(mode)});
}
void glLoadIdentity(void) {
    record("glLoadIdentity", {});
}

void glMultMatrixf(const GLfloat* m) {
    gldouble::Call& c = record("glMultMatrixf", {ptr(m)});
    // The 16 floats are copied in the order given, so a test still sees the matrix after the
    // caller reuses its array.
    if (m != nullptr) c.data.assign(m, m + 16);
}

void glScalef(GLfloat x, GLfloat y, GLfloat z) {
    record("glScalef", {x, y, z});
}
void glRotatef(GLfloat angle, GLfloat x, GLfloat y, GLfloat z) {
    record("glRotatef", {angle, x, y, z});
}
void glTranslatef(GLfloat x, GLfloat y, GLfloat z) {
    record("glTranslatef", {x, y, z});
}

void glDeleteTextures(GLsizei n, const GLuint* textures) {
    gldouble::Call& c = record("glDeleteTextures", {double(n), ptr(textures)});
    // A null array or an n of 0 or less copies nothing; otherwise data and bytes both hold the n
    // names.
    if (textures != nullptr && n > 0) {
        // The names as floats in data as well, for easy comparison.
        for (GLsizei i = 0; i < n; ++i)
            c.data.push_back(float(textures[i]));
        const auto* p = reinterpret_cast<const uint8_t*>(textures);
        c.bytes.assign(p, p + size_t(n) * sizeof(GLuint));
    }
}

void glEnableClientState(GLenum array) {
    record("glEnableClientState", {double(array)});
    if (ClientArray* a = arrayFor(array)) a->enabled = true;
}

void glDisableClientState(GLenum array) {
    record("glDisableClientState", {double(array)});
    if (ClientArray* a = arrayFor(array)) a->enabled = false;
}

void glTexEnvi(GLenum target, GLenum pname, GLint param) {
    record("glTexEnvi", {double(target), double(pname), double(param)});
}

void glBlendFunc(GLenum sfactor, GLenum dfactor) {
    record("glBlendFunc", {double(sfactor), double(dfactor)});
}

void glTexCoordPointer(GLint size, GLenum type, GLsizei stride, const void* pointer) {
    record("glTexCoordPointer", {double(size), double(type), double(stride), ptr(pointer)});
    // Only the array's description is kept; its floats are read when glDrawArrays is recorded, so
    // enabling and pointer calls must come before the draw.
    ClientArray& a = client().texCoords;
    a.size = size;
    a.type = type;
    a.stride = stride;
    a.pointer = pointer;
}

void glVertexPointer(GLint size, GLenum type, GLsizei stride, const void* pointer) {
    record("glVertexPointer", {double(size), double(type), double(stride), ptr(pointer)});
    // As with texture coordinates, the pointer is stored, not the vertices.
    ClientArray& a = client().vertices;
    a.size = size;
    a.type = type;
    a.stride = stride;
    a.pointer = pointer;
}

// data holds the drawn vertices (size floats each) followed by their texture coordinates,
// each only when its array is enabled.
void glDrawArrays(GLenum mode, GLint first, GLsizei count) {
    gldouble::Call& c = record("glDrawArrays", {double(mode), double(first), double(count)});
    // Vertex floats come first, then texture floats: 2 elements of size 3 and size 2 give 6
    // floats, then 4.
    copyElements(client().vertices, first, count, c.data);
    copyElements(client().texCoords, first, count, c.data);
}

void glReadPixels(GLint x, GLint y, GLsizei width, GLsizei height, GLenum format, GLenum type,
                  void* pixels) {
    record("glReadPixels", {double(x), double(y), double(width), double(height), double(format),
                            double(type), ptr(pixels)});
    // The answer is looked up after the call is recorded; a null destination or an empty answer
    // leaves the destination untouched.
    const std::vector<uint8_t>& answer = gldouble::pixelAnswer();
    if (pixels == nullptr || answer.empty()) return;
    // Pack alignment is not tracked: the project reads tightly packed RGBA or 16-bit pixels.
    const size_t n =
        std::min(answer.size(), imageBytes(width, height, bytesPerPixel(format, type), 1));
    std::memcpy(pixels, answer.data(), n);
}

void glFinish(void) {
    record("glFinish", {});
}
void glFlush(void) {
    record("glFlush", {});
}

const GLubyte* glGetString(GLenum name) {
    record("glGetString", {double(name)});
    // The pointer refers into the recorder's stored string, so it stays valid until reset() or
    // another setString for that name; a name without an answer returns null.
    return reinterpret_cast<const GLubyte*>(gldouble::stringAnswer(name));
}

void glClearColor(GLfloat red, GLfloat green, GLfloat blue, GLfloat alpha) {
    record("glClearColor", {red, green, blue, alpha});
}
void glColor4f(GLfloat red, GLfloat green, GLfloat blue, GLfloat alpha) {
    record("glColor4f", {red, green, blue, alpha});
}
void glClear(GLbitfield mask) {
    record("glClear", {double(mask)});
}
void glViewport(GLint x, GLint y, GLsizei width, GLsizei height) {
    record("glViewport", {double(x), double(y), double(width), double(height)});
}

} // extern "C"
