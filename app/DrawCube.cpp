#include "DrawCube.h"

#include <GLES/gl.h>

namespace {

void uploadImage(GLuint name, int32_t width, int32_t height, unsigned char* pixels) {
    glBindTexture(GL_TEXTURE_2D, name);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB, width, height, 0, GL_RGB, GL_UNSIGNED_BYTE, pixels);
    glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
}

} // namespace

void DrawCube(int32_t width, int32_t height, unsigned char* image1, unsigned char* image2) {
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glShadeModel(GL_SMOOTH);
    uploadImage(2, width, height, image2);
    uploadImage(1, width, height, image1);
}
