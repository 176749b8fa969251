// Where a person's floor picture lies under the water: the part of the floor texture that the
// starting camera (straight down, at its reset distance and field of view) shows on a screen,
// and the texture that makes a picture cover exactly that part, upright and unsquashed.
//
// The opaque pass takes the floor texture's s from the mesh's row (screen up) and t from its
// column (screen left), and the two axes have different scales (SurfaceGeometry.h), so the
// texture is the picture turned, flipped and stretched to fit how the mesh shows it.
#pragma once

#include "pictures/Picture.h"

#include <array>
#include <cstdint>

// The part of the floor texture seen at the start, in texture coordinates, and its proportions
// on the screen (width / height). Where the mesh ends inside the screen (a wide screen), the
// part ends with it.
struct FloorView {
    double sTop, sBottom; // s at the top and the bottom edge of what is seen
    double tLeft, tRight; // t at the left and the right edge
    double shownAspect;
};
FloorView floorInView(int screenWidth, int screenHeight);

// The texture side for a screen: the next power of two at or above its larger side, at most
// `maxSide` (the GL's limit, and a cap on memory).
int floorTextureSide(int screenWidth, int screenHeight, int maxSide);
// The sky is seen only in the ripples' reflection: half that, between 256 and 512.
int skyTextureSide(int screenWidth, int screenHeight, int maxSide);

// Colours shown through a picture's transparent parts: the scene's clear colour under the
// floor, a pale blue in the sky.
inline constexpr std::array<uint8_t, 3> kFloorBackground = {77, 77, 102};
inline constexpr std::array<uint8_t, 3> kSkyBackground = {150, 185, 230};

// A side x side RGB floor texture in which the picture covers what the screen shows (cropped
// to its proportions, centred); outside it the picture's edge pixels go on, so that the
// ripples' shifts and a camera moved away show no seam.
pictures::Picture floorTexture(const pictures::Picture& picture, int side, int screenWidth,
                               int screenHeight);
// A side x side RGB sky texture: the picture's centred square, the same way up as the floor.
pictures::Picture skyTexture(const pictures::Picture& picture, int side);
