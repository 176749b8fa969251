// Button presses and releases become the start, the finger-count changes and the end of one
// touch.
#include "MouseGestures.h"

#include <algorithm>

namespace platform {

int MouseGestures::fingersFor(MouseButton button, MouseModifiers modifiers) {
    switch (button) {
    case MouseButton::Middle:
        return 3;
    case MouseButton::Right:
        return 2;
    case MouseButton::Left:
        break;
    }
    if (modifiers.ctrl || modifiers.alt) return 3;
    if (modifiers.shift) return 2;
    return 1;
}

int MouseGestures::fingers() const {
    return std::max({held_[0], held_[1], held_[2]});
}

void MouseGestures::emit(TouchEvent::Phase phase, int tapCount,
                         std::vector<TouchEvent>& out) const {
    TouchEvent touch;
    touch.phase = phase;
    touch.event.location = last_;
    touch.event.tapCount = float(tapCount);
    touch.event.fingerCount = float(fingers());
    out.push_back(touch);
}

void MouseGestures::press(MouseButton button, MouseModifiers modifiers, int clicks, CGPoint point,
                          std::vector<TouchEvent>& out) {
    const int before = fingers();
    held_[int(button)] = fingersFor(button, modifiers);
    last_ = point;
    if (before == 0) {
        emit(TouchEvent::Phase::Down, std::max(clicks, 1), out);
    } else if (fingers() != before) {
        // Only the press that starts a touch carries its clicks: a tap count of 2 resets the
        // camera, which a change of finger count in the middle of a drag must not do.
        emit(TouchEvent::Phase::Dragged, 1, out);
    }
}

void MouseGestures::release(MouseButton button, CGPoint point, std::vector<TouchEvent>& out) {
    if (held_[int(button)] == 0) return; // its press was not ours
    const int before = fingers();
    held_[int(button)] = 0;
    last_ = point;
    if (fingers() == 0) {
        emit(TouchEvent::Phase::Up, 1, out);
    } else if (fingers() != before) {
        emit(TouchEvent::Phase::Dragged, 1, out);
    }
}

void MouseGestures::move(CGPoint point, std::vector<TouchEvent>& out) {
    if (fingers() == 0) return;
    last_ = point;
    emit(TouchEvent::Phase::Dragged, 1, out);
}

void MouseGestures::cancel(std::vector<TouchEvent>& out) {
    if (fingers() == 0) return;
    held_[0] = held_[1] = held_[2] = 0;
    emit(TouchEvent::Phase::Up, 1, out);
}

} // namespace platform
