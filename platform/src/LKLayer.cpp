// Layers: a frame, the pixel buffer shown, and retained sublayers.
#include "platform/LKLayer.h"

LKLayer* LKLayer::layer() {
    auto* layer = new LKLayer;
    layer->autorelease();
    return layer;
}

void LKLayer::addSublayer(LKLayer* layer) {
    if (layer == nullptr || layer == this) return;
    layer->retain();
    sublayers_.push_back(layer);
}

LKLayer::~LKLayer() {
    for (LKLayer* sublayer : sublayers_)
        sublayer->release();
}
