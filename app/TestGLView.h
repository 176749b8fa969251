// The demo's scene view: loads the sky and stone images, creates the water surface once and
// draws it every frame under the orbit camera.
#pragma once

#include "UIGLCameraView.h"

#include <cstdint>

class dmFlotte;

// The one water surface, created by the first view that loads both images; never deleted.
extern dmFlotte* gFlotte;

class TestGLView : public UIGLCameraView {
  public:
    static constexpr int32_t kImageSide = 128;
    static constexpr size_t kImageBytes = size_t{kImageSide} * kImageSide * 3; // RGB

    // Loads the images and creates the surface, then always goes on to the camera view.
    UIView* initWithFrame(CGRect frame) override;
    // The scene's frame, the water moving on.
    void drawRect(CGRect rect) override;

    char* mbmpImage = nullptr;  // sky, becomes texture name 1
    char* mbmpImage2 = nullptr; // stone, becomes texture name 2
    // The handheld's long was 32 bits; int32_t keeps that width where long has 64.
    int32_t mWidth = 0;
    int32_t mHeight = 0;

  protected:
    ~TestGLView() override;

    // The one body of every frame: camera, clears, image upload, then, when `advance`, the
    // water disturbed (disturbWater), stepped and smoothed and its mesh built, and last the
    // water drawn as its mesh stands. A frame that does not advance shows the last mesh under
    // the camera as it is now.
    void drawScene(bool advance);
    // Where a frame that moves the water disturbs it, before the step: the demo's stirring. A
    // view that adds drops of its own adds them here, with the camera of this frame in place.
    virtual void disturbWater();
    // Where a frame gives the water its two images, before the surface is stepped: DrawCube
    // with the sky and the stone. A view that shows pictures of its own uploads them here.
    virtual void uploadImages();

  private:
    bool loadImages();
};
