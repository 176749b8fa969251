// The window backend of a build without SDL: there is never a display to open.
//
// Implements: makeWindowBackend's failure, with the reason the program reports.
// Lacks: everything a window backend does; runs choose the headless backend instead.
#include "Backend.h"

namespace platform {

std::unique_ptr<Backend> makeWindowBackend(const std::string& /*title*/, int /*screenWidth*/,
                                           int /*screenHeight*/, std::string& error) {
    error = "built without the SDL window backend";
    return nullptr;
}

} // namespace platform
