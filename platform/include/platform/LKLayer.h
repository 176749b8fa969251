// A layer: a rectangle that shows a pixel buffer, with sublayers.
#pragma once

#include "platform/CGGeometry.h"
#include "platform/CoreSurface.h"
#include "platform/NSObject.h"

#include <vector>

class LKLayer : public NSObject {
  public:
    static LKLayer* layer(); // autoreleased, as a class factory returns it

    void setFrame(CGRect frame);
    CGRect frame() const { return frame_; }
    void setContents(CoreSurfaceBufferRef contents);
    CoreSurfaceBufferRef contents() const { return contents_; }
    void setOpaque(bool opaque);
    bool isOpaque() const { return opaque_; }
    void addSublayer(LKLayer* layer); // retains it
    const std::vector<LKLayer*>& sublayers() const { return sublayers_; }

  protected:
    ~LKLayer() override;

  private:
    CGRect frame_;
    CoreSurfaceBufferRef contents_ = nullptr;
    bool opaque_ = false;
    std::vector<LKLayer*> sublayers_;
};
