/*
 * Uploads the floor and sky textures each frame. While no picture is given, it uploads the scene's
 * own images. A given picture is uploaded once, fitted to a side chosen from the screen and the
 * device's largest texture. setFloor and setSky only store the picture as pending; upload consumes
 * it and remembers the side.
 */
#include "PictureTextures.h"

#include "DrawCube.h"
#include "FloorPlacement.h"

#include <GLES/gl.h>

#include <algorithm>
#include <utility>

namespace {

// The texture names the surface's passes draw with.
constexpr uint32_t kSkyName = 1;
constexpr uint32_t kFloorName = 2;
// Beyond this a texture costs memory and upload time that no screen shows.
constexpr int kLargestSide = 4096;

int largestTextureSide() {
    GLint max = 1024; // as the surface presets it, should the query write nothing
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &max);
    // The device's limit is capped at 4096, and a non-positive answer falls back to 1024. A
    // reported 16384 gives 4096, and 2048 gives 2048.
    return std::min(max > 0 ? int(max) : 1024, kLargestSide);
}

} // namespace

void PictureTextures::setFloor(pictures::Picture picture) {
    floor_.given = true;
    floor_.pending = std::move(picture);
}

void PictureTextures::setSky(pictures::Picture picture) {
    sky_.given = true;
    sky_.pending = std::move(picture);
}

void PictureTextures::upload(int screenWidth, int screenHeight, int32_t width, int32_t height,
                             const unsigned char* sky, const unsigned char* stone) {
    setSceneDepthState();
    if (!floor_.given) {
        uploadSceneImage(kFloorName, width, height, stone);
    } else if (floor_.pending) {
        const int textureSide = floorTextureSide(screenWidth, screenHeight, largestTextureSide());
        const pictures::Picture texture =
            floorTexture(*floor_.pending, textureSide, screenWidth, screenHeight);
        uploadSceneImage(kFloorName, textureSide, textureSide, texture.pixels.data());
        floor_.side = textureSide;
        // Clearing pending leaves the uploaded texture in place; later frames upload nothing for
        // this name.
        floor_.pending.reset();
    }
    if (!sky_.given) {
        uploadSceneImage(kSkyName, width, height, sky);
    } else if (sky_.pending) {
        const int textureSide = skyTextureSide(screenWidth, screenHeight, largestTextureSide());
        const pictures::Picture texture = skyTexture(*sky_.pending, textureSide);
        uploadSceneImage(kSkyName, textureSide, textureSide, texture.pixels.data());
        sky_.side = textureSide;
        sky_.pending.reset();
    }
}
