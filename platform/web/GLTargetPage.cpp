// In a web page GL draws on the canvas, which is the screen, through the browser's WebGL; the
// fixed-function emulation over it runs on a GL ES 2 context.
#include "platform/GLTarget.h"

namespace platform {

GLTarget glTarget() {
    return GLTarget{.drawsOnScreen = true, .contextClientVersion = 2};
}

} // namespace platform
