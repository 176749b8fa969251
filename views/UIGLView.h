// A view that OpenGL ES 1.x draws into: EGL set-up, the pixel buffer its layer shows, and
// the bracket around every frame.
#pragma once

#include "platform/CoreSurface.h"
#include "platform/LKLayer.h"
#include "platform/UIView.h"

#include <cstdint>
#include <vector>

class UIGLView : public UIView {
  public:
    // Null when the view base cannot be set up (the caller still owns the object then).
    // Every later failure is reported on standard output and set-up goes on.
    UIView* initWithFrame(CGRect frame) override;

    // Opens a frame: waits for native rendering, locks the pixel buffer and makes the
    // context current. Every GL call of a frame comes after it.
    virtual void beginScene();
    // Closes a frame: waits for GL, copies the frame into the pixel buffer, releases the
    // context and unlocks the buffer.
    virtual void endScene();

    // Opaque platform handles, null until set-up stores them (some stay null when a step
    // failed).
    void* mEGLDisplay = nullptr;
    void* mEGLContext = nullptr;
    void* mEGLSurface = nullptr;
    void* mScreenSurface = nullptr; // the CoreSurfaceBuffer the layer shows

  protected:
    ~UIGLView() override;

  private:
    struct EglObjects; // display, configuration and context, while set-up runs
    static bool setUpEgl(EglObjects& egl);
    CoreSurfaceBufferRef setUpScreenLayer(CGRect frame, int32_t width, int32_t height);
    // The pbuffer GL draws into and the readback into the pixel buffer; where GL draws on the
    // screen itself (platform/GLTarget.h), that surface.
    void setUpDrawingSurface(const EglObjects& egl, CoreSurfaceBufferRef buffer, int32_t width,
                             int32_t height);
    void prepareReadback();
    void copyFrameToScreenSurface();

    LKLayer* mScreenLayer = nullptr; // the layer showing mScreenSurface, retained
    // GL renders into an off-screen surface; each frame is read back into the pixel buffer
    // through this buffer, sized once for the whole surface.
    std::vector<uint8_t> mReadback;
    uint32_t mReadFormat = 0; // 0 until the format has been chosen
    uint32_t mReadType = 0;
    bool mFrameCurrent = false;  // beginScene made the context current
    bool mDrawsOnScreen = false; // GL draws on the screen itself: no readback
};
