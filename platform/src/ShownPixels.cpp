// A walk of the layer tree under the key window's content view.
#include "ShownPixels.h"

#include "platform/LKLayer.h"
#include "platform/UIWindow.h"

namespace platform {

const CoreSurfaceBuffer* shownPixels(const LKLayer* layer) {
    if (layer == nullptr) return nullptr;
    if (layer->contents() != nullptr) return layer->contents();
    for (const LKLayer* sublayer : layer->sublayers())
        if (const CoreSurfaceBuffer* found = shownPixels(sublayer)) return found;
    return nullptr;
}

const CoreSurfaceBuffer* shownPixels(const UIWindow* window) {
    if (window == nullptr || window->contentView() == nullptr) return nullptr;
    return shownPixels(window->contentView()->layer());
}

} // namespace platform
