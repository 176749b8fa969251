// A person's own pictures as the water's floor (texture name 2, the opaque pass) and sky
// (name 1, the reflection), in place of the scene's 128 x 128 stone and sky. Each is fitted to
// a texture of the screen's order and uploaded in the first frame after it is given, and then
// left alone: only the scene's own images go up again every frame.
#pragma once

#include "pictures/Picture.h"

#include <cstdint>
#include <optional>

class PictureTextures {
  public:
    // Shown from the next frame on.
    void setFloor(pictures::Picture picture);
    void setSky(pictures::Picture picture);
    bool hasFloor() const { return floor_.given; }
    bool hasSky() const { return sky_.given; }

    // In a frame, in place of DrawCube: the frame's depth state, then for each texture name
    // the person's picture when it is new, nothing while it stands, the scene's own image
    // (width x height RGB) when none was given.
    void upload(int screenWidth, int screenHeight, int32_t width, int32_t height,
                const unsigned char* sky, const unsigned char* stone);

    // Texture sides as last uploaded (0: none yet).
    int floorSide() const { return floor_.side; }
    int skySide() const { return sky_.side; }

  private:
    struct Slot {
        bool given = false;
        std::optional<pictures::Picture> pending; // given, not yet uploaded
        int side = 0;
    };
    Slot floor_;
    Slot sky_;
};
