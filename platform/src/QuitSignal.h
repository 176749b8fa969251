// What the run loop and the backends ask of the quit signals (the scope that catches them is in
// platform/QuitSignalScope.h).
#pragma once

#include "platform/QuitSignalScope.h"

namespace platform {

// True once a quit signal arrived inside the outermost current scope.
bool quitSignalRaised();
// The quit signal that arrived last inside the outermost current scope, or 0.
int quitSignalNumber();

} // namespace platform
