// A touch event: where in the window, how many taps, how many fingers.
#pragma once

#include "platform/CGGeometry.h"

struct GSEvent {
    CGPoint location; // window coordinates
    float tapCount = 1;
    float fingerCount = 1;
};
using GSEventRef = const GSEvent*;

// A rectangle whose origin is the touch location.
inline CGRect GSEventGetLocationInWindow(GSEventRef e) {
    return CGRect{e->location, {}};
}
// The tap count travels in the x delta and the finger count in the y delta.
inline float GSEventGetDeltaX(GSEventRef e) {
    return e->tapCount;
}
inline float GSEventGetDeltaY(GSEventRef e) {
    return e->fingerCount;
}
