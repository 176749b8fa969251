// A view: a frame, a backing layer, a needs-display flag, drawing and touch handling.
#pragma once

#include "platform/CGGeometry.h"
#include "platform/GSEvent.h"
#include "platform/LKLayer.h"
#include "platform/NSObject.h"

class UIView : public NSObject {
  public:
    // Returns this, or null when the view cannot be set up (a frame with a negative or
    // non-finite value); a refused view still belongs to its creator, who releases it.
    virtual UIView* initWithFrame(CGRect frame);

    virtual void drawRect(CGRect rect);
    virtual void mouseDown(GSEventRef event);
    virtual void mouseDragged(GSEventRef event);
    virtual void mouseUp(GSEventRef event);

    void setNeedsDisplay() { needsDisplay_ = true; }
    bool needsDisplay() const { return needsDisplay_; }
    // The display pass: drawRect once if the view was marked, and clear the mark.
    void displayIfNeeded();

    CGRect frame() const { return frame_; }
    LKLayer* layer() const { return _layer; }

  protected:
    ~UIView() override;

    LKLayer* _layer = nullptr; // the backing layer, the view's first instance variable

  private:
    CGRect frame_;
    bool needsDisplay_ = false;
};
