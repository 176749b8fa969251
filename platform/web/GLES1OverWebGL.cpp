// OpenGL ES 1.x as the program calls it, over WebGL: the phone's fixed-function GL in a web
// page. The matrices, the current colour, the texture environment and the client arrays are
// kept here; draws go to a few small shader programs chosen by that state
// (FixedFunctionShading.h), with the client arrays of a run of draws gathered into one upload
// (VertexBatch.h); WebGL state is remembered, so that a call that changes nothing sends
// nothing. Only the calls and modes the program uses are drawn; any other says so once on the
// console.
//
// Two rules of OpenGL ES that WebGL does not keep by itself hold here too: a call made while no
// context is current does nothing (the water surface sets up its textures before the view has
// made its context; Mesa ignores such calls on the desktop), and binding a texture name that
// is not in use creates a texture of that name (the program uses the fixed names 1 and 2;
// WebGL's names are handed out by the browser and are mapped to them).
#include "FixedFunctionMatrix.h"
#include "FixedFunctionShading.h"
#include "TextureUploads.h"
#include "VertexBatch.h"
#include "WebGLCalls.h"

#include <EGL/egl.h>
#include <GLES/gl.h>
#include <emscripten/html5_webgl.h>

#include <array>
#include <cstdio>
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <utility>

namespace {

using gles1::ClientArray;
using gles1::Matrix;
using gles1::Shading;

constexpr GLuint kPositionAttribute = 0;
constexpr GLuint kCoordinateAttribute = 1;

struct ShadingProgram {
    GLuint id = 0;
    bool failed = false;
    GLint projection = -1;
    GLint modelview = -1;
    GLint colour = -1;
    // The uniforms' values as last set; the camera sets its matrices again every frame, mostly
    // to what they were.
    bool set = false;
    Matrix projectionSet{};
    Matrix modelviewSet{};
    std::array<GLfloat, 4> colourSet{};
};

// GL ES 1.x's state and the WebGL state set for it, for one context.
struct Context {
    EMSCRIPTEN_WEBGL_CONTEXT_HANDLE handle = 0;

    // What the program set.
    GLenum matrixMode = GL_MODELVIEW;
    Matrix modelview = gles1::identityMatrix();
    Matrix projection = gles1::identityMatrix();
    std::array<GLfloat, 4> colour{1, 1, 1, 1};
    bool texturing = false;
    GLenum envMode = GL_MODULATE;
    GLuint boundTexture = 0;                // the program's name
    std::map<GLuint, GLuint> textures;      // the program's names to WebGL's
    std::map<GLuint, bool> textureHasAlpha; // by the program's name, from its last image
    ClientArray positions;
    ClientArray coordinates;
    gles1::VertexBatch batch;
    gles1::TextureUploads uploads;

    // What WebGL was last given.
    std::array<ShadingProgram, gles1::kShadingPrograms> programs;
    GLuint usedProgram = 0;
    GLuint buffer = 0;
    GLsizeiptr bufferBytes = 0;
    gles1::VertexLayout pointedLayout; // the attribute pointers' layout (none yet)
    bool coordinatesAttributeOn = false;
    std::map<GLenum, bool> capabilities;
    GLenum depthFunc = GL_LESS;
    std::pair<GLenum, GLenum> blendFunc{GL_ONE, GL_ZERO};
    std::array<GLfloat, 4> clearColour{0, 0, 0, 0};
    GLint unpackAlignment = 4;
    GLint packAlignment = 4;
    std::map<std::pair<GLuint, GLenum>, GLfloat> textureParameters;
};

Context gContext;

// Each thing the layer does not draw is said once, on one line.
void unsupported(const char* call, unsigned value) {
    static std::set<std::pair<std::string, unsigned>> said;
    if (!said.insert({call, value}).second) return;
    std::fprintf(stderr, "GL over WebGL: %s 0x%04X is not supported and is left out\n", call,
                 value);
}

// The context the calls go to, or null when none is current. A context new to the layer
// starts from GL's defaults.
Context* current() {
    const EMSCRIPTEN_WEBGL_CONTEXT_HANDLE handle = emscripten_webgl_get_current_context();
    if (handle == 0) return nullptr;
    if (handle != gContext.handle) {
        gContext = Context{};
        gContext.handle = handle;
    }
    return &gContext;
}

GLuint compile(GLenum type, const char* text) {
    const GLuint shader = emscripten_glCreateShader(type);
    emscripten_glShaderSource(shader, 1, &text, nullptr);
    emscripten_glCompileShader(shader);
    GLint compiled = GL_FALSE;
    emscripten_glGetShaderiv(shader, GL_COMPILE_STATUS, &compiled);
    if (compiled != GL_TRUE) {
        char log[512] = {};
        emscripten_glGetShaderInfoLog(shader, sizeof log, nullptr, log);
        std::fprintf(stderr, "GL over WebGL: a shader does not compile: %s\n", log);
    }
    return shader;
}

ShadingProgram* programFor(Context& c, Shading shading) {
    ShadingProgram& p = c.programs[static_cast<std::size_t>(shading)];
    if (p.id != 0) return &p;
    if (p.failed) return nullptr;
    const GLuint vertex = compile(GL_VERTEX_SHADER, gles1::vertexShaderText(shading));
    const GLuint fragment = compile(GL_FRAGMENT_SHADER, gles1::fragmentShaderText(shading));
    const GLuint id = emscripten_glCreateProgram();
    emscripten_glAttachShader(id, vertex);
    emscripten_glAttachShader(id, fragment);
    emscripten_glBindAttribLocation(id, kPositionAttribute, "position");
    emscripten_glBindAttribLocation(id, kCoordinateAttribute, "coordinate");
    emscripten_glLinkProgram(id);
    emscripten_glDeleteShader(vertex);
    emscripten_glDeleteShader(fragment);
    GLint linked = GL_FALSE;
    emscripten_glGetProgramiv(id, GL_LINK_STATUS, &linked);
    if (linked != GL_TRUE) {
        char log[512] = {};
        emscripten_glGetProgramInfoLog(id, sizeof log, nullptr, log);
        std::fprintf(stderr, "GL over WebGL: a shader program does not link: %s\n", log);
        p.failed = true;
        return nullptr;
    }
    p.id = id;
    p.projection = emscripten_glGetUniformLocation(id, "projection");
    p.modelview = emscripten_glGetUniformLocation(id, "modelview");
    p.colour = emscripten_glGetUniformLocation(id, "colour");
    return &p; // the sampler is texture unit 0, a uniform's default
}

void useProgram(Context& c, ShadingProgram& p) {
    if (c.usedProgram != p.id) {
        emscripten_glUseProgram(p.id);
        c.usedProgram = p.id;
    }
    if (!p.set || p.projectionSet != c.projection) {
        emscripten_glUniformMatrix4fv(p.projection, 1, GL_FALSE, c.projection.data());
        p.projectionSet = c.projection;
    }
    if (!p.set || p.modelviewSet != c.modelview) {
        emscripten_glUniformMatrix4fv(p.modelview, 1, GL_FALSE, c.modelview.data());
        p.modelviewSet = c.modelview;
    }
    if (p.colour >= 0 && (!p.set || p.colourSet != c.colour)) {
        emscripten_glUniform4f(p.colour, c.colour[0], c.colour[1], c.colour[2], c.colour[3]);
        p.colourSet = c.colour;
    }
    p.set = true;
}

// The gathered vertices into the one streaming buffer, with the attribute pointers their
// layout needs.
void uploadVertices(Context& c) {
    if (c.buffer == 0) {
        emscripten_glGenBuffers(1, &c.buffer);
        emscripten_glBindBuffer(GL_ARRAY_BUFFER, c.buffer);
        emscripten_glEnableVertexAttribArray(kPositionAttribute);
    }
    const std::vector<float>& vertices = c.batch.vertices();
    const auto bytes = static_cast<GLsizeiptr>(vertices.size() * sizeof(float));
    if (bytes > c.bufferBytes) {
        emscripten_glBufferData(GL_ARRAY_BUFFER, bytes, vertices.data(), GL_STREAM_DRAW);
        c.bufferBytes = bytes;
    } else {
        emscripten_glBufferSubData(GL_ARRAY_BUFFER, 0, bytes, vertices.data());
    }
    const gles1::VertexLayout& layout = c.batch.layout();
    if (layout == c.pointedLayout) return;
    const auto stride = static_cast<GLsizei>(layout.floatsPerVertex() * sizeof(float));
    emscripten_glVertexAttribPointer(kPositionAttribute, layout.positionSize, GL_FLOAT, GL_FALSE,
                                     stride, nullptr);
    if (layout.coordinateSize != 0) {
        const auto offset = static_cast<std::size_t>(layout.positionSize) * sizeof(float);
        emscripten_glVertexAttribPointer(kCoordinateAttribute, layout.coordinateSize, GL_FLOAT,
                                         GL_FALSE, stride, reinterpret_cast<const void*>(offset));
    }
    // Without its array the coordinate is the attribute's constant (0, 0, 0, 1): GL ES's
    // current texture coordinate, which the program never sets.
    const bool coordinatesOn = layout.coordinateSize != 0;
    if (coordinatesOn != c.coordinatesAttributeOn) {
        if (coordinatesOn)
            emscripten_glEnableVertexAttribArray(kCoordinateAttribute);
        else
            emscripten_glDisableVertexAttribArray(kCoordinateAttribute);
        c.coordinatesAttributeOn = coordinatesOn;
    }
    c.pointedLayout = layout;
}

// Draws what was gathered, with the state it was gathered under: every call that changes
// state comes here first.
void drawGathered(Context& c) {
    if (c.batch.empty()) return;
    const auto alpha = c.textureHasAlpha.find(c.boundTexture);
    const Shading shading = gles1::shadingFor(
        {c.texturing, c.envMode, alpha != c.textureHasAlpha.end() && alpha->second});
    ShadingProgram* program = nullptr;
    if (shading == Shading::Unsupported)
        unsupported("a draw with texture environment mode", c.envMode);
    else
        program = programFor(c, shading);
    if (program != nullptr) {
        useProgram(c, *program);
        uploadVertices(c);
        for (const gles1::BatchedDraw& draw : c.batch.draws())
            emscripten_glDrawArrays(draw.mode, draw.first, draw.count);
    }
    c.batch.clear();
}

// The context, its gathered draws drawn, for a call that changes what they would draw with.
Context* beforeChange() {
    Context* c = current();
    if (c != nullptr) drawGathered(*c);
    return c;
}

// The matrix that glMatrixMode chose, its gathered draws drawn first; null when no context is
// current.
Matrix* changingMatrix() {
    Context* c = beforeChange();
    if (c == nullptr) return nullptr;
    return c->matrixMode == GL_PROJECTION ? &c->projection : &c->modelview;
}

// The current matrix times m.
void multiplyCurrent(const Matrix& m) {
    if (Matrix* matrix = changingMatrix()) *matrix = gles1::multiply(*matrix, m);
}

void setCapability(Context& c, GLenum cap, bool on) {
    const auto known = c.capabilities.find(cap);
    if (known != c.capabilities.end() && known->second == on) return;
    drawGathered(c);
    if (on)
        emscripten_glEnable(cap);
    else
        emscripten_glDisable(cap);
    c.capabilities[cap] = on;
}

void setCapabilityOrTexturing(GLenum cap, bool on) {
    Context* c = current();
    if (c == nullptr) return;
    if (cap != GL_TEXTURE_2D) {
        setCapability(*c, cap, on);
    } else if (c->texturing != on) {
        drawGathered(*c);
        c->texturing = on;
    }
}

void setClientArray(GLenum array, bool on) {
    Context* c = current();
    if (c == nullptr) return;
    if (array == GL_VERTEX_ARRAY)
        c->positions.enabled = on;
    else if (array == GL_TEXTURE_COORD_ARRAY)
        c->coordinates.enabled = on;
    else if (on)
        unsupported("glEnableClientState", array);
}

void setPointer(ClientArray& array, const char* call, GLint size, GLenum type, GLsizei stride,
                const void* pointer) {
    if (type != GL_FLOAT) {
        unsupported(call, type); // only float arrays
        array.pointer = nullptr;
        return;
    }
    array.size = size;
    array.stride = stride;
    array.pointer = pointer;
}

bool hasAlpha(GLenum format) {
    return format == GL_RGBA || format == GL_LUMINANCE_ALPHA || format == GL_ALPHA;
}

} // namespace

extern "C" {

void glMatrixMode(GLenum mode) {
    Context* c = current();
    if (c == nullptr) return;
    if (mode == GL_MODELVIEW || mode == GL_PROJECTION)
        c->matrixMode = mode;
    else
        unsupported("glMatrixMode", mode);
}

void glLoadIdentity(void) {
    if (Matrix* matrix = changingMatrix()) *matrix = gles1::identityMatrix();
}

void glMultMatrixf(const GLfloat* m) {
    Matrix factor;
    std::memcpy(factor.data(), m, sizeof factor);
    multiplyCurrent(factor);
}

void glRotatef(GLfloat angle, GLfloat x, GLfloat y, GLfloat z) {
    multiplyCurrent(gles1::rotation(angle, x, y, z));
}

void glTranslatef(GLfloat x, GLfloat y, GLfloat z) {
    multiplyCurrent(gles1::translation(x, y, z));
}

void glScalef(GLfloat x, GLfloat y, GLfloat z) {
    multiplyCurrent(gles1::scaling(x, y, z));
}

void glGetFloatv(GLenum pname, GLfloat* data) {
    Context* c = current();
    if (c == nullptr) return;
    if (pname == GL_MODELVIEW_MATRIX)
        std::memcpy(data, c->modelview.data(), sizeof c->modelview);
    else if (pname == GL_PROJECTION_MATRIX)
        std::memcpy(data, c->projection.data(), sizeof c->projection);
    else
        emscripten_glGetFloatv(pname, data);
}

void glGetIntegerv(GLenum pname, GLint* data) {
    if (current() != nullptr) emscripten_glGetIntegerv(pname, data);
}

void glColor4f(GLfloat r, GLfloat g, GLfloat b, GLfloat a) {
    Context* c = current();
    if (c == nullptr) return;
    const std::array<GLfloat, 4> colour{r, g, b, a};
    if (colour == c->colour) return;
    drawGathered(*c);
    c->colour = colour;
}

void glEnable(GLenum cap) {
    setCapabilityOrTexturing(cap, true);
}

void glDisable(GLenum cap) {
    setCapabilityOrTexturing(cap, false);
}

void glEnableClientState(GLenum array) {
    setClientArray(array, true);
}

void glDisableClientState(GLenum array) {
    setClientArray(array, false);
}

void glVertexPointer(GLint size, GLenum type, GLsizei stride, const void* pointer) {
    Context* c = current();
    if (c != nullptr)
        setPointer(c->positions, "glVertexPointer of type", size, type, stride, pointer);
}

void glTexCoordPointer(GLint size, GLenum type, GLsizei stride, const void* pointer) {
    Context* c = current();
    if (c != nullptr)
        setPointer(c->coordinates, "glTexCoordPointer of type", size, type, stride, pointer);
}

void glDrawArrays(GLenum mode, GLint first, GLsizei count) {
    Context* c = current();
    if (c == nullptr) return;
    if (!c->batch.add(mode, first, count, c->positions, c->coordinates)) {
        drawGathered(*c);
        c->batch.add(mode, first, count, c->positions, c->coordinates);
    }
}

void glTexEnvi(GLenum target, GLenum pname, GLint param) {
    Context* c = current();
    if (c == nullptr) return;
    if (target != GL_TEXTURE_ENV || pname != GL_TEXTURE_ENV_MODE) {
        unsupported("glTexEnvi of parameter", pname);
        return;
    }
    const auto mode = static_cast<GLenum>(param);
    if (mode == c->envMode) return;
    drawGathered(*c);
    c->envMode = mode;
}

void glShadeModel(GLenum mode) {
    // WebGL interpolates colours smoothly, GL ES's default and the only mode the program asks for.
    if (current() != nullptr && mode != GL_SMOOTH) unsupported("glShadeModel", mode);
}

void glBindTexture(GLenum target, GLuint texture) {
    Context* c = current();
    if (c == nullptr || texture == c->boundTexture) return;
    drawGathered(*c);
    GLuint name = 0;
    if (texture != 0) {
        auto known = c->textures.find(texture);
        if (known == c->textures.end()) {
            emscripten_glGenTextures(1, &name);
            c->textures[texture] = name;
        } else {
            name = known->second;
        }
    }
    emscripten_glBindTexture(target, name);
    c->boundTexture = texture;
}

void glDeleteTextures(GLsizei n, const GLuint* textures) {
    Context* c = beforeChange();
    if (c == nullptr) return;
    for (GLsizei i = 0; i < n; ++i) {
        const auto known = c->textures.find(textures[i]);
        if (known == c->textures.end()) continue;
        emscripten_glDeleteTextures(1, &known->second);
        std::erase_if(c->textureParameters,
                      [&](const auto& entry) { return entry.first.first == textures[i]; });
        c->textureHasAlpha.erase(textures[i]);
        c->uploads.forget(textures[i]);
        if (c->boundTexture == textures[i]) c->boundTexture = 0; // as GL ES unbinds it
        c->textures.erase(known);
    }
}

void glTexImage2D(GLenum target, GLint level, GLint internalformat, GLsizei width, GLsizei height,
                  GLint border, GLenum format, GLenum type, const void* pixels) {
    Context* c = current();
    if (c == nullptr) return;
    const gles1::ImageDescription image{width, height, format, type, c->unpackAlignment};
    if (level == 0 && border == 0 && static_cast<GLenum>(internalformat) == format &&
        c->uploads.alreadyHolds(c->boundTexture, image, pixels))
        return;
    if (level != 0) c->uploads.forget(c->boundTexture);
    drawGathered(*c);
    emscripten_glTexImage2D(target, level, internalformat, width, height, border, format, type,
                            pixels);
    if (level == 0) c->textureHasAlpha[c->boundTexture] = hasAlpha(format);
}

void glTexParameterf(GLenum target, GLenum pname, GLfloat param) {
    Context* c = current();
    if (c == nullptr) return;
    const std::pair<GLuint, GLenum> key{c->boundTexture, pname};
    const auto known = c->textureParameters.find(key);
    if (known != c->textureParameters.end() && known->second == param) return;
    drawGathered(*c);
    emscripten_glTexParameterf(target, pname, param);
    c->textureParameters[key] = param;
}

void glPixelStorei(GLenum pname, GLint param) {
    Context* c = current();
    if (c == nullptr) return;
    GLint* remembered = pname == GL_UNPACK_ALIGNMENT ? &c->unpackAlignment
                        : pname == GL_PACK_ALIGNMENT ? &c->packAlignment
                                                     : nullptr;
    if (remembered != nullptr && *remembered == param) return;
    emscripten_glPixelStorei(pname, param);
    if (remembered != nullptr) *remembered = param;
}

void glBlendFunc(GLenum sfactor, GLenum dfactor) {
    Context* c = current();
    if (c == nullptr || c->blendFunc == std::pair{sfactor, dfactor}) return;
    drawGathered(*c);
    emscripten_glBlendFunc(sfactor, dfactor);
    c->blendFunc = {sfactor, dfactor};
}

void glDepthFunc(GLenum func) {
    Context* c = current();
    if (c == nullptr || c->depthFunc == func) return;
    drawGathered(*c);
    emscripten_glDepthFunc(func);
    c->depthFunc = func;
}

void glClearColor(GLfloat r, GLfloat g, GLfloat b, GLfloat a) {
    Context* c = current();
    const std::array<GLfloat, 4> colour{r, g, b, a};
    if (c == nullptr || c->clearColour == colour) return;
    emscripten_glClearColor(r, g, b, a);
    c->clearColour = colour;
}

void glClear(GLbitfield mask) {
    if (beforeChange() != nullptr) emscripten_glClear(mask);
}

// WebGL's flush is only a hint: the browser sends a frame's calls when the frame's task ends.
// What matters here is that the gathered draws reach WebGL.
void glFlush(void) {
    beforeChange();
}

void glReadPixels(GLint x, GLint y, GLsizei width, GLsizei height, GLenum format, GLenum type,
                  void* pixels) {
    if (beforeChange() != nullptr)
        emscripten_glReadPixels(x, y, width, height, format, type, pixels);
}

// A frame's draws reach WebGL before its context stops being current (the end of the frame)
// or GL is waited for.
EGLBoolean __real_eglMakeCurrent(EGLDisplay display, EGLSurface draw, EGLSurface read,
                                 EGLContext context);
EGLBoolean __wrap_eglMakeCurrent(EGLDisplay display, EGLSurface draw, EGLSurface read,
                                 EGLContext context) {
    beforeChange();
    return __real_eglMakeCurrent(display, draw, read, context);
}

EGLBoolean __real_eglWaitGL(void);
EGLBoolean __wrap_eglWaitGL(void) {
    beforeChange();
    return __real_eglWaitGL();
}

} // extern "C"
