// The demo application: one full-screen window with the scene view, redrawn by a 0.033 s timer.
#pragma once

#include "UIGLView.h"
#include "platform/UIApplication.h"

class TestGLView;

class GLViewTestApp : public UIApplication {
  public:
    static constexpr double kFrameInterval = 0.033;

    void applicationDidFinishLaunching(NSObject* notification) override;
    void applicationWillTerminate() override;
    // Timer tick: only asks for a redraw; the frame is drawn in the display pass.
    virtual void update();

    UIGLView* mGLView = nullptr;

  protected:
    // The scene view the window shows, not yet set up. An application that adds to the scene
    // (the interactive one) makes its own kind here and keeps this launch sequence.
    virtual TestGLView* newSceneView();
};
