// What receives key presses: the application object, when it implements this.
#pragma once

#include "platform/KeyEvent.h"

namespace platform {

class KeyResponder {
  public:
    // Called on the main thread by the run loop, between frames, once per key press.
    virtual void keyDown(const KeyEvent& key) = 0;

  protected:
    ~KeyResponder() = default;
};

} // namespace platform
