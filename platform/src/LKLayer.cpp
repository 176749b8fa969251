// Layers: a frame, the pixel buffer shown, and retained sublayers.
#include "platform/LKLayer.h"

#include "Trace.h"

using platform::trace;
using platform::traced;

// The new layer goes to the innermost autorelease pool, so a caller must retain it to keep it once
// that pool drains.
LKLayer* LKLayer::layer() {
    auto* layer = new LKLayer;
    trace("LKLayer.layer", layer);
    layer->autorelease();
    return layer;
}

void LKLayer::setFrame(CGRect frame) {
    trace("setFrame", this, {frame.origin.x, frame.origin.y, frame.size.width, frame.size.height});
    frame_ = frame;
}

void LKLayer::setContents(CoreSurfaceBufferRef contents) {
    trace("setContents", this, {traced(contents)});
    // The layer's destructor does not release this buffer.
    contents_ = contents;
}

void LKLayer::setOpaque(bool opaque) {
    trace("setOpaque", this, {opaque ? 1.0 : 0.0});
    opaque_ = opaque;
}

void LKLayer::addSublayer(LKLayer* layer) {
    trace("addSublayer", this, {traced(layer)});
    // Null and the layer itself are ignored; each accepted sublayer is retained here and released
    // in the destructor.
    if (layer == nullptr || layer == this) return;
    layer->retain();
    sublayers_.push_back(layer);
}

LKLayer::~LKLayer() {
    for (LKLayer* sublayer : sublayers_)
        sublayer->release();
}
