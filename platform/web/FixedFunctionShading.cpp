/*
 * Chooses one Shading case from the texture state and gives the GLSL ES source for each drawable
 * case; the GL layer compiles the pair that shadingFor picks, so an environment mode other than
 * REPLACE or MODULATE gets no program.
 */
#include "FixedFunctionShading.h"

#include <GLES/gl.h>

namespace gles1 {

Shading shadingFor(const TextureState& texture) {
    // With texturing off, neither the environment mode nor the texture's format matters.
    if (!texture.enabled) return Shading::Colour;
    switch (texture.envMode) {
    case GL_REPLACE:
        // Under REPLACE the bound texture's format decides: without alpha, the current colour's
        // alpha is kept.
        return texture.textureHasAlpha ? Shading::ReplaceRgba : Shading::ReplaceRgb;
    case GL_MODULATE:
        return Shading::Modulate;
    default:
        return Shading::Unsupported;
    }
}

const char* vertexShaderText(Shading shading) {
    // Clip coordinates as GL ES computes them: the projection of the eye coordinates. A
    // texture coordinate of two components has q = 1, so the division is exact.
    if (shading == Shading::Colour)
        return "attribute vec4 position;\n"
               "uniform mat4 projection, modelview;\n"
               "void main() { gl_Position = projection * (modelview * position); }\n";
    // Every textured case shares this vertex shader, which divides the coordinate by q to give st.
    return "attribute vec4 position;\n"
           "attribute vec4 coordinate;\n"
           "uniform mat4 projection, modelview;\n"
           "varying vec2 st;\n"
           "void main() {\n"
           "  gl_Position = projection * (modelview * position);\n"
           "  st = coordinate.st / coordinate.q;\n"
           "}\n";
}

const char* fragmentShaderText(Shading shading) {
    switch (shading) {
    case Shading::Colour:
        return "precision mediump float;\n"
               "uniform vec4 colour;\n"
               "void main() { gl_FragColor = colour; }\n";
    case Shading::ReplaceRgb:
        return "precision mediump float;\n"
               "uniform vec4 colour;\n"
               "uniform sampler2D image;\n"
               "varying vec2 st;\n"
               "void main() { gl_FragColor = vec4(texture2D(image, st).rgb, colour.a); }\n";
    case Shading::ReplaceRgba:
        return "precision mediump float;\n"
               "uniform sampler2D image;\n"
               "varying vec2 st;\n"
               "void main() { gl_FragColor = texture2D(image, st); }\n";
    case Shading::Modulate:
        return "precision mediump float;\n"
               "uniform vec4 colour;\n"
               "uniform sampler2D image;\n"
               "varying vec2 st;\n"
               "void main() { gl_FragColor = colour * texture2D(image, st); }\n";
    case Shading::Unsupported:
        break;
    }
    // Unsupported has no program text, so it gets null.
    return nullptr;
}

} // namespace gles1
