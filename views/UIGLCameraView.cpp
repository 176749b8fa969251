// Orbit camera: defaults, the drag modes and the projection and modelview matrices.
#include "UIGLCameraView.h"

#include <EGL/egl.h>
#include <GLES/gl.h>

#include <cmath>
#include <cstdint>
#include <cstring>

namespace {

constexpr float kDragUnits = 400; // window units per half turn, or per 4 scene units

float floatFromBits(uint32_t bits) {
    float value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

// (far + near) / (near - far) and 2 far near / (near - far) for near 0.1 and far 1000,
// as single-precision arithmetic gives them; the nearest float to the decimal -1.0002 is
// one unit in the last place away from the first, so both are fixed by their bits.
const float kDepthScale = floatFromBits(0xBF80068Du);  // -1.0002
const float kDepthOffset = floatFromBits(0xBE4CD20Bu); // -0.20002

constexpr double kHalfDegreeInRadians = 0.008726646259971648; // pi / 360

// Tap and finger counts travel as floats; truncate toward zero, and read anything that
// no int can hold as 0 (no mode) rather than converting it undefinedly.
int32_t truncatedCount(float value) {
    if (!(value > -2147483648.0f && value < 2147483648.0f)) return 0;
    return static_cast<int32_t>(value);
}

// A surface size as the projection may use it: the queried value, else the view's own,
// and never below one pixel.
EGLint usableSize(EGLBoolean queried, EGLint value, float fallback) {
    if (queried && value > 0) return value;
    if (fallback >= 1 && fallback < 2147483648.0f) return static_cast<EGLint>(fallback);
    return 1;
}

} // namespace

UIView* UIGLCameraView::initWithFrame(CGRect frame) {
    mZUp = true;
    resetView();
    return UIGLView::initWithFrame(frame);
}

void UIGLCameraView::resetView() {
    mCameraTheta = 45.0f;
    mCameraPhi = 30.0f;
    mCameraDistance = 7.0f;
    mCameraOffsetX = 0.0f;
    mCameraOffsetY = 0.0f;
    mCameraFOV = 50.0f;
    mStartCameraTheta = 0.0f;
    mStartCameraPhi = 0.0f;
    mStartCameraDistance = 0.0f;
    mStartCameraOffsetX = 0.0f;
    mStartCameraOffsetY = 0.0f;
    mMouseX = 0.0f;
    mMouseY = 0.0f;
    mMouseDownX = 0.0f;
    mMouseDownY = 0.0f;
}

void UIGLCameraView::mouseDown(GSEventRef event) {
    const CGRect location = GSEventGetLocationInWindow(event);
    const float x = CGRectGetMinX(location);
    const float y = CGRectGetMinY(location);
    if (truncatedCount(GSEventGetDeltaX(event)) == 2) resetView();
    mMouseDownX = x;
    mMouseDownY = y;
    mButtonDown = truncatedCount(GSEventGetDeltaY(event));
    mStartCameraTheta = mCameraTheta;
    mStartCameraPhi = mCameraPhi;
    mStartCameraDistance = mCameraDistance;
    mStartCameraOffsetX = mCameraOffsetX;
    mStartCameraOffsetY = mCameraOffsetY;
}

void UIGLCameraView::mouseDragged(GSEventRef event) {
    const CGRect location = GSEventGetLocationInWindow(event);
    const float x = location.origin.x;
    const float y = location.origin.y;
    // Fingers added or lifted: start a new drag here so that the camera does not jump.
    if (truncatedCount(GSEventGetDeltaY(event)) != mButtonDown) mouseDown(event);

    const float dx = (x - mMouseDownX) / kDragUnits;
    const float dy = (y - mMouseDownY) / kDragUnits;
    switch (mButtonDown) {
    case 1: // orbit
        mCameraTheta = mStartCameraTheta + dx * 180.0f;
        mCameraPhi = mStartCameraPhi + dy * 180.0f;
        break;
    case 2: { // zoom
        const float d = dx - dy;
        mCameraDistance = static_cast<float>(double{mStartCameraDistance} + double{d} * 4.0);
        break;
    }
    case 3: // pan
        mCameraOffsetX = static_cast<float>(double{mStartCameraOffsetX} + double{dx} * 4.0);
        mCameraOffsetY = static_cast<float>(double{mStartCameraOffsetY} + double{dy} * -4.0);
        break;
    default:
        break;
    }
}

void UIGLCameraView::mouseUp(GSEventRef /*event*/) {
    mButtonDown = 0;
}

void UIGLCameraView::positionCamera() {
    EGLint width = 0;
    EGLint height = 0;
    const EGLBoolean haveWidth = eglQuerySurface(mEGLDisplay, mEGLSurface, EGL_WIDTH, &width);
    const EGLBoolean haveHeight = eglQuerySurface(mEGLDisplay, mEGLSurface, EGL_HEIGHT, &height);
    // Without a surface the size is unknown: the view's own size keeps the aspect finite.
    width = usableSize(haveWidth, width, frame().size.width);
    height = usableSize(haveHeight, height, frame().size.height);

    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    const float a = static_cast<float>(double{mCameraFOV} * kHalfDegreeInRadians);
    const float f = static_cast<float>(1.0 / tanf(a));
    const float aspect = static_cast<float>(width) / static_cast<float>(height);
    const GLfloat projection[16] = {
        f / aspect, 0, 0, 0, 0, f, 0, 0, 0, 0, kDepthScale, -1, 0, 0, kDepthOffset, 0,
    };
    glMultMatrixf(projection);
    if (mZUp) glRotatef(-90, 1, 0, 0);

    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    if (mZUp)
        glTranslatef(mCameraOffsetX, mCameraDistance, mCameraOffsetY);
    else
        glTranslatef(mCameraOffsetX, mCameraOffsetY, -mCameraDistance);
    glRotatef(mCameraPhi, 1, 0, 0);
    glRotatef(mCameraTheta, 0, 0, 1);
}
