// What a page's script asks of the water (the web component's methods). It travels with the
// keys and the touches, in the order it came, so that everything that changes the water enters
// the run loop at one place.
#pragma once

#include "platform/CGGeometry.h"

#include <cstdint>

namespace platform {

struct ScriptCommand {
    enum class Kind : uint8_t { Drop, Pause, Play, Step, Rain, ClearWater, ResetCamera };
    Kind kind = Kind::Step;
    bool on = false; // for Rain and ClearWater
    CGPoint point{}; // for Drop: a screen point
};

// What receives script commands: the application object, when it implements this.
class ScriptCommandResponder {
  public:
    // Called on the main thread by the run loop, between frames, in order with keys and touches.
    virtual void scriptCommand(const ScriptCommand& command) = 0;

  protected:
    ~ScriptCommandResponder() = default;
};

} // namespace platform
