// In a web page GL draws on the canvas, which is the screen, through the browser's WebGL; our
// GL ES 1.x layer over it (GLES1OverWebGL.cpp) runs on a GL ES 2 context, which is WebGL 1.
#include "platform/GLTarget.h"

namespace platform {

GLTarget glTarget() {
    return GLTarget{.drawsOnScreen = true, .contextClientVersion = 2};
}

} // namespace platform
