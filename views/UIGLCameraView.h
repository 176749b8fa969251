// An orbit camera over a GL view: one finger orbits, two zoom, three pan, a double tap
// resets; positionCamera loads the matrices from the camera fields.
#pragma once

#include "UIGLView.h"

#include <cstdint>

class UIGLCameraView : public UIGLView {
  public:
    // Sets the camera up, then the GL view; returns what the GL view returns.
    UIView* initWithFrame(CGRect frame) override;

    virtual void resetView();
    void mouseDown(GSEventRef event) override;
    void mouseDragged(GSEventRef event) override;
    void mouseUp(GSEventRef event) override;
    // Loads GL_PROJECTION and GL_MODELVIEW; call it with the view's context current.
    virtual void positionCamera();

    bool mZUp = false;         // the world's up axis is +Z
    float mCameraTheta = 0;    // degrees about the up axis
    float mCameraPhi = 0;      // degrees about X (elevation)
    float mCameraDistance = 0; // eye to orbit centre, scene units
    float mCameraOffsetX = 0;
    float mCameraOffsetY = 0;
    float mCameraFOV = 0; // vertical field of view, degrees
    // The camera as it was when the current drag began.
    float mStartCameraTheta = 0;
    float mStartCameraPhi = 0;
    float mStartCameraDistance = 0;
    float mStartCameraOffsetX = 0;
    float mStartCameraOffsetY = 0;
    int32_t mButtonDown = 0; // fingers of the current drag; 0 when none
    float mMouseX = 0;
    float mMouseY = 0;
    float mMouseDownX = 0; // window point where the current drag began
    float mMouseDownY = 0;
};
