// The desktop build's host: a window, which the platform closes on Esc or Ctrl+Q, and
// screenshots written as files (Screenshot.cpp).
#include "KeyCommands.h"

KeyHost keyHost() {
    return KeyHost{.savesScreenshots = true, .quitsOnKeys = true};
}
