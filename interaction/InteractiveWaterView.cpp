#include "InteractiveWaterView.h"

#include "SurfaceGeometry.h"
#include "dmFlotte.h"

#include <GLES/gl.h>

#include <algorithm>

void InteractiveWaterView::drawRect(CGRect /*rect*/) {
    if (beforeFrame_) beforeFrame_(framesDrawn_);
    const bool advance = !paused_ || stepRequested_;
    stepRequested_ = false;
    drawScene(advance);
    if (advance) ++waterSteps_;
    ++framesDrawn_;
}

void InteractiveWaterView::beginScene() {
    TestGLView::beginScene();
    // The reflection pass modulates the sky by the current colour, whose alpha is then its
    // opacity; the default colour is the opaque white of the scene's own look.
    if (clearWater_ || reflectionChanged_) {
        const float clear = pictures_.hasFloor() ? kClearWaterOverPicture : kClearWaterReflection;
        glColor4f(1.0f, 1.0f, 1.0f, clearWater_ ? clear : 1.0f);
        reflectionChanged_ = false;
    }
}

// Drops and rain come before the scene's own disturbances, all of them before the step.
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
            const int row = std::min(cell->row + kDropLead, surface_geometry::kLastCell);
            const int column = std::min(cell->column + kDropLead, surface_geometry::kLastCell);
            gFlotte->setWave(surface_geometry::setWaveCoordinate(row),
                             surface_geometry::setWaveCoordinate(column), kDropDepth);
        }
        drops_.erase(std::remove_if(drops_.begin(), drops_.end(), due), drops_.end());
    }
    if (raining_ && waterSteps_ % kStepsPerRaindrop == 0) {
        // setWave at a drawn cell does what randomWave does there; the draws are our own so
        // that they are the same on every platform and follow the recording's seed.
        const recording::RainDrop drop = rain_.next();
        gFlotte->setWave(surface_geometry::setWaveCoordinate(drop.row),
                         surface_geometry::setWaveCoordinate(drop.column), drop.depth);
    }
    TestGLView::disturbWater();
}

void InteractiveWaterView::setClearWater(bool clear) {
    if (clear != clearWater_) reflectionChanged_ = true;
    clearWater_ = clear;
}

void InteractiveWaterView::setFloor(pictures::Picture picture) {
    pictures_.setFloor(std::move(picture));
    reflectionChanged_ = true; // clear water shows a picture floor more
}

void InteractiveWaterView::uploadImages() {
    if (!pictures_.hasFloor() && !pictures_.hasSky()) {
        TestGLView::uploadImages();
        return;
    }
    // The size this frame is drawn at.
    GLint viewport[4] = {0, 0, 0, 0};
    glGetIntegerv(GL_VIEWPORT, viewport);
    const CGSize size = frame().size;
    const int width = viewport[2] > 0 ? int(viewport[2]) : int(size.width);
    const int height = viewport[3] > 0 ? int(viewport[3]) : int(size.height);
    pictures_.upload(std::max(width, 1), std::max(height, 1), mWidth, mHeight,
                     reinterpret_cast<const unsigned char*>(mbmpImage),
                     reinterpret_cast<const unsigned char*>(mbmpImage2));
}

void InteractiveWaterView::scheduleDrop(CGPoint point, long frame) {
    drops_.push_back({point, frame});
}

void InteractiveWaterView::handleTouch(recording::Event::Kind phase, const GSEvent& touch) {
    using K = recording::Event::Kind;
    switch (phase) {
    case K::TouchDown:
        // A drag that changes its finger count starts over through here; that is no new press.
        if (!inDrag_) clicks_.press(&touch);
        TestGLView::mouseDown(&touch);
        break;
    case K::TouchDragged:
        clicks_.drag(&touch);
        inDrag_ = true;
        TestGLView::mouseDragged(&touch);
        inDrag_ = false;
        break;
    case K::TouchUp:
        TestGLView::mouseUp(&touch);
        if (const std::optional<CGPoint> point = clicks_.release()) dropAt(*point);
        break;
    default:
        break;
    }
}

void InteractiveWaterView::touch(recording::Event::Kind phase, GSEventRef event) {
    if (touchFilter_ && !touchFilter_(phase, *event)) return;
    handleTouch(phase, *event);
}

void InteractiveWaterView::mouseDown(GSEventRef event) {
    touch(recording::Event::Kind::TouchDown, event);
}

void InteractiveWaterView::mouseDragged(GSEventRef event) {
    touch(recording::Event::Kind::TouchDragged, event);
}

void InteractiveWaterView::mouseUp(GSEventRef event) {
    touch(recording::Event::Kind::TouchUp, event);
}
