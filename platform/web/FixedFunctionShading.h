// Which of the GL layer's shader programs draws with the fixed-function state of the moment:
// the texture environment of OpenGL ES 1.x's one texture unit, for the modes the program uses.
#pragma once

namespace gles1 {

enum class Shading {
    Colour,      // texturing off: the current colour
    ReplaceRgb,  // REPLACE, texture without alpha: its colour, the current colour's alpha
    ReplaceRgba, // REPLACE, texture with alpha: the texture as it is
    Modulate,    // MODULATE: the current colour times the texture (alpha 1 where it has none)
    Unsupported, // a texture environment mode the layer does not draw
};
constexpr int kShadingPrograms = 4; // the drawable ones, Colour to Modulate

struct TextureState {
    bool enabled = false;         // GL_TEXTURE_2D enabled
    unsigned envMode = 0x2100;    // GL_TEXTURE_ENV_MODE, GL_MODULATE by default
    bool textureHasAlpha = false; // the bound texture's format carries alpha
};

Shading shadingFor(const TextureState& texture);

// GLSL ES 1.00 of the programs: attribute 0 is the position, 1 the texture coordinate.
const char* vertexShaderText(Shading shading);
const char* fragmentShaderText(Shading shading);

} // namespace gles1
