// On the desktop GL draws into an off-screen pbuffer that the views read back.
#include "platform/GLTarget.h"

namespace platform {

GLTarget glTarget() {
    return GLTarget{.drawsOnScreen = false, .contextClientVersion = 0};
}

} // namespace platform
