// The web build's screenshots: the canvas is drawn by WebGL and never copied into the pixel
// buffer, and a file written inside the page would reach no one, so none is saved; the message
// says what to use instead.
#include "Screenshot.h"

std::string saveScreenshot(const CoreSurfaceBuffer& /*pixels*/, const std::string& /*folder*/,
                           std::string& error) {
    error = "the page saves no screenshots; use the browser's own";
    return "";
}
