// The window backend of a build without SDL: there is never a display to open.
#include "Backend.h"

namespace platform {

std::unique_ptr<Backend> makeWindowBackend(const std::string& /*title*/, int /*screenWidth*/,
                                           int /*screenHeight*/, std::string& error) {
    error = "built without the SDL window backend";
    return nullptr;
}

} // namespace platform
