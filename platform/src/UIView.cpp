// The view base: frame, backing layer, display pass and default touch handlers.
#include "platform/UIView.h"

#include <cmath>

UIView* UIView::initWithFrame(CGRect frame) {
    // A frame that no layer can cover cannot be set up.
    const float values[] = {frame.origin.x, frame.origin.y, frame.size.width, frame.size.height};
    for (float v : values)
        if (!std::isfinite(v)) return nullptr;
    if (frame.size.width < 0 || frame.size.height < 0) return nullptr;
    frame_ = frame;
    if (_layer == nullptr) {
        _layer = new LKLayer; // owned by the view alone, no pool needed
    }
    _layer->setFrame(frame);
    return this;
}

void UIView::drawRect(CGRect /*rect*/) {}
void UIView::mouseDown(GSEventRef /*event*/) {}
void UIView::mouseDragged(GSEventRef /*event*/) {}
void UIView::mouseUp(GSEventRef /*event*/) {}

void UIView::displayIfNeeded() {
    if (!needsDisplay_) return;
    needsDisplay_ = false;
    drawRect(CGRect{{0, 0}, frame_.size});
}

UIView::~UIView() {
    if (_layer != nullptr) _layer->release();
}
