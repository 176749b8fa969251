// Which pixel buffer a window shows on screen.
#pragma once

#include "platform/CoreSurface.h"

class UIWindow;
class LKLayer;

namespace platform {

// The first buffer found as the contents of a layer, searching the content view's backing
// layer and then its sublayers depth first; null when there is none (or no window).
const CoreSurfaceBuffer* shownPixels(const UIWindow* window);
const CoreSurfaceBuffer* shownPixels(const LKLayer* layer);

} // namespace platform
