// The run loop's delivery of the input a backend collected.
#pragma once

#include "InputEvent.h"

#include <vector>

namespace platform {

// In order: each touch to the key window's content view, each key to the application object
// when it is a KeyResponder, each dropped file to it when it is a FileDropResponder, each page's
// picture when it is a PagePictureResponder. Receivers are looked up per event: a handler may
// replace the content view, or end the run.
void deliverInput(const std::vector<InputEvent>& input);

} // namespace platform
