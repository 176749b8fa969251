/*
 * Sets the frame's depth test and smooth shading, then uploads image2 into texture name 2 and
 * image1 into name 1, both with linear filtering. Name 1 is the one left bound when DrawCube
 * returns.
 */
#include "DrawCube.h"

#include <GLES/gl.h>

void uploadSceneImage(uint32_t name, int32_t width, int32_t height, const unsigned char* pixels) {
    glBindTexture(GL_TEXTURE_2D, name);
    // With an alignment of 1, RGB rows whose length is not a multiple of 4 bytes are read without
    // padding.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB, width, height, 0, GL_RGB, GL_UNSIGNED_BYTE, pixels);
    glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
}

void setSceneDepthState() {
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glShadeModel(GL_SMOOTH);
}

void DrawCube(int32_t width, int32_t height, unsigned char* image1, unsigned char* image2) {
    setSceneDepthState();
    uploadSceneImage(2, width, height, image2);
    uploadSceneImage(1, width, height, image1);
}
