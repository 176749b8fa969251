// A mouse stands in for fingers on the touch screen: left button one finger, right button
// two, middle button three. For touchpads, Shift with the left button is two fingers and
// Ctrl or Alt with the left button three. A double click is a tap count of 2.
#pragma once

#include "TouchEvent.h"

#include <vector>

namespace platform {

enum class MouseButton { Left, Middle, Right };

struct MouseModifiers {
    bool shift = false;
    bool ctrl = false;
    bool alt = false;
};

class MouseGestures {
  public:
    static int fingersFor(MouseButton button, MouseModifiers modifiers);

    // Points are screen points. A press starts a touch when no button is held; another
    // button pressed or released during a touch changes its finger count to that of the
    // buttons still held, and the last release ends it. `clicks` is the press's click count.
    void press(MouseButton button, MouseModifiers modifiers, int clicks, CGPoint point,
               std::vector<TouchEvent>& out);
    void release(MouseButton button, CGPoint point, std::vector<TouchEvent>& out);
    void move(CGPoint point, std::vector<TouchEvent>& out);
    // Ends a touch in progress, as when the window loses the mouse.
    void cancel(std::vector<TouchEvent>& out);

    bool touching() const { return fingers() > 0; }

  private:
    int fingers() const;
    void emit(TouchEvent::Phase phase, int tapCount, std::vector<TouchEvent>& out) const;

    int held_[3] = {0, 0, 0}; // fingers each held button stands for; 0: not held
    CGPoint last_;
};

} // namespace platform
