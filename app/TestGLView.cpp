#include "TestGLView.h"

#include "DemoStirring.h"
#include "DrawCube.h"
#include "ImageFolder.h"
#include "SceneImageFiles.h"
#include "dmFlotte.h"

#include <GLES/gl.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

dmFlotte* gFlotte = nullptr;

// True when both images were read in full. Every file that opened is closed again.
bool TestGLView::loadImages() {
    const std::string folder = imageFolder();
    const std::string skyPath = folder + "/sky.raw";
    const std::string stonePath = folder + "/stone3.raw";
    // Only regular files, opened without blocking: anything else counts as a file that cannot
    // be opened. SceneImageFiles.h keeps what failed and why for the programs to say.
    forgetSceneImageProblem();
    std::FILE* sky = openSceneImage(skyPath);
    std::FILE* stone = openSceneImage(stonePath);
    bool loaded = false;
    if (sky == nullptr || stone == nullptr) {
        std::printf("\nCouldn't open /tmp/kelvra");
    } else {
        mbmpImage = static_cast<char*>(std::malloc(kImageBytes));
        mbmpImage2 = static_cast<char*>(std::malloc(kImageBytes));
        if (mbmpImage == nullptr || mbmpImage2 == nullptr) {
            noteSceneImageProblem(folder, std::strerror(ENOMEM));
            std::printf("\nFailed to alloc memory for bmpImage data");
        } else if (!readSceneImage(sky, skyPath, mbmpImage, kImageBytes) ||
                   !readSceneImage(stone, stonePath, mbmpImage2, kImageBytes))
            std::printf("\nFile /tmp/kelvra.bmp doesn't look like a bmp data");
        else
            loaded = true;
    }
    if (sky != nullptr) std::fclose(sky);
    if (stone != nullptr) std::fclose(stone);
    return loaded;
}

UIView* TestGLView::initWithFrame(CGRect frame) {
    mWidth = kImageSide;
    mHeight = kImageSide;
    // The surface comes before the camera view sets up EGL, so the GL calls of its set-up
    // (texture uploads and filters, shading, the scale) find no current context and go nowhere
    // (Mesa's dispatch ignores them); the frames show the textures DrawCube uploads. Every
    // backend must let such calls pass harmlessly and make no context current before the view.
    if (loadImages() && gFlotte == nullptr) gFlotte = new dmFlotte(0);
    return UIGLCameraView::initWithFrame(frame);
}

void TestGLView::drawRect(CGRect /*rect*/) {
    drawScene(true);
}

void TestGLView::drawScene(bool advance) {
    // The demo looks straight down; only distance and offsets follow the fingers.
    mCameraTheta = 90.0f;
    mCameraPhi = 90.0f;
    beginScene();
    positionCamera();
    glEnable(GL_DEPTH_TEST);
    glClearColor(0.3f, 0.3f, 0.4f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    uploadImages();
    if (gFlotte != nullptr) {
        if (advance) {
            disturbWater();
            gFlotte->update();
            gFlotte->build();
        }
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        gFlotte->display();
        glFlush();
    }
    endScene();
}

void TestGLView::uploadImages() {
    DrawCube(mWidth, mHeight, reinterpret_cast<unsigned char*>(mbmpImage),
             reinterpret_cast<unsigned char*>(mbmpImage2));
}

void TestGLView::disturbWater() {
    stirAsTheDemo(*gFlotte);
}

TestGLView::~TestGLView() {
    std::free(mbmpImage);
    std::free(mbmpImage2);
}
