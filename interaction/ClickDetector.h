// Tells a click (a press and release in one place with one finger) from the start and end of
// a drag, from the touches a view receives.
#pragma once

#include "platform/GSEvent.h"

#include <optional>

class ClickDetector {
  public:
    // How far a finger may wander, in screen points, and still click.
    static constexpr float kSlop = 3;

    // A touch begins. The second press of a double click is no click: it resets the camera.
    void press(GSEventRef event);
    void drag(GSEventRef event);
    // The touch ends: where it was pressed, if it was a click.
    std::optional<CGPoint> release();

  private:
    bool clicking_ = false;
    CGPoint pressedAt_;
};
