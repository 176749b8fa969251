// Uploads the scene's two images into the fixed texture names and sets the frame's depth state.
#pragma once

#include <cstdint>

// Texture name 2 receives image2 and name 1 receives image1, both width × height RGB.
// Despite the name nothing is drawn: the images become the water's textures.
void DrawCube(int32_t width, int32_t height, unsigned char* image1, unsigned char* image2);

// DrawCube's two steps, for a view that uploads some of its images itself: the frame's depth
// test and shading, and one width × height RGB image into a texture name with linear filters.
void setSceneDepthState();
void uploadSceneImage(uint32_t name, int32_t width, int32_t height, const unsigned char* pixels);
