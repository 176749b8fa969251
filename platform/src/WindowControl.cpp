// Window operations, forwarded to the backend of the run in progress.
#include "platform/WindowControl.h"

#include "RunLoop.h"

namespace platform {

bool toggleFullScreen() {
    Backend* backend = RunLoop::main().backend();
    return backend != nullptr && backend->setFullScreen(!backend->fullScreen());
}

bool isFullScreen() {
    const Backend* backend = RunLoop::main().backend();
    return backend != nullptr && backend->fullScreen();
}

void setWindowTitle(const std::string& title) {
    if (Backend* backend = RunLoop::main().backend()) backend->setTitle(title);
}

} // namespace platform
