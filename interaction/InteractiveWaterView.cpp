#include "InteractiveWaterView.h"

#include "DrawCube.h"
#include "dmFlotte.h"

#include <GLES/gl.h>

#include <algorithm>

void InteractiveWaterView::drawRect(CGRect rect) {
    if (!paused_ || stepRequested_) {
        stepRequested_ = false;
        advancing_ = true;
        TestGLView::drawRect(rect); // disturbWater runs inside it, once the camera is placed
        advancing_ = false;
        ++waterSteps_;
    } else {
        drawFrozenFrame();
    }
    ++framesDrawn_;
}

// The scene's frame without the water's step: the mesh built by the last step, drawn again.
void InteractiveWaterView::drawFrozenFrame() {
    mCameraTheta = 90.0f;
    mCameraPhi = 90.0f;
    beginScene();
    positionCamera();
    glEnable(GL_DEPTH_TEST);
    glClearColor(0.3f, 0.3f, 0.4f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    DrawCube(mWidth, mHeight, reinterpret_cast<unsigned char*>(mbmpImage),
             reinterpret_cast<unsigned char*>(mbmpImage2));
    if (gFlotte != nullptr) {
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        gFlotte->display();
        glFlush();
    }
    endScene();
}

void InteractiveWaterView::beginScene() {
    TestGLView::beginScene();
    // The reflection pass modulates the sky by the current colour, whose alpha is then its
    // opacity; the default colour is the opaque white of the scene's own look.
    if (clearWater_ || reflectionChanged_) {
        glColor4f(1.0f, 1.0f, 1.0f, clearWater_ ? kClearWaterReflection : 1.0f);
        reflectionChanged_ = false;
    }
}

void InteractiveWaterView::positionCamera() {
    TestGLView::positionCamera();
    if (advancing_ && gFlotte != nullptr) disturbWater();
}

// Drops and rain join the frame's own disturbances, before its step.
void InteractiveWaterView::disturbWater() {
    const auto due = [this](const Drop& d) { return d.frame <= framesDrawn_; };
    if (std::any_of(drops_.begin(), drops_.end(), due)) {
        // Picked with the matrices this frame was just given: they are the ones shown.
        FrameProjection frame;
        glGetFloatv(GL_PROJECTION_MATRIX, frame.projection);
        glGetFloatv(GL_MODELVIEW_MATRIX, frame.modelview);
        glGetIntegerv(GL_VIEWPORT, frame.viewport);
        for (const Drop& drop : drops_) {
            if (!due(drop)) continue;
            const std::optional<WaterCell> cell = waterCellUnder(frame, drop.point.x, drop.point.y);
            if (!cell) continue; // beside the water
            // The one-sided smoothing and slopes show a ring about two cells towards lower
            // rows and columns from where it fell: dropping two cells further on centres it
            // under the pointer.
            const int row = std::min(cell->row + 2, 50);
            const int column = std::min(cell->column + 2, 50);
            gFlotte->setWave(setWaveCoordinate(row), setWaveCoordinate(column), kDropDepth);
        }
        drops_.erase(std::remove_if(drops_.begin(), drops_.end(), due), drops_.end());
    }
    if (raining_ && waterSteps_ % kStepsPerRaindrop == 0) gFlotte->randomWave();
}

void InteractiveWaterView::setClearWater(bool clear) {
    if (clear != clearWater_) reflectionChanged_ = true;
    clearWater_ = clear;
}

void InteractiveWaterView::scheduleDrop(CGPoint point, long frame) {
    drops_.push_back({point, frame});
}

void InteractiveWaterView::mouseDown(GSEventRef event) {
    // A drag that changes its finger count starts over through here; that is no new press.
    if (!inDrag_) clicks_.press(event);
    TestGLView::mouseDown(event);
}

void InteractiveWaterView::mouseDragged(GSEventRef event) {
    clicks_.drag(event);
    inDrag_ = true;
    TestGLView::mouseDragged(event);
    inDrag_ = false;
}

void InteractiveWaterView::mouseUp(GSEventRef event) {
    TestGLView::mouseUp(event);
    if (const std::optional<CGPoint> point = clicks_.release()) dropAt(*point);
}
