// Stands in for the desktop's answer (the platform library's GLTargetDesktop.cpp, which the
// linker then leaves out): GL draws on the screen itself, as in a web page.
#include "platform/GLTarget.h"

namespace platform {

GLTarget glTarget() {
    return GLTarget{.drawsOnScreen = true, .contextClientVersion = 2};
}

} // namespace platform
