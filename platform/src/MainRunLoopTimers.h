// What a timer needs of the main run loop: its clock, and a place among its timers. Timers
// include this, not the run loop itself, which sits above them and asks them to fire.
#pragma once

class NSTimer;

namespace platform {

// Seconds on the main run loop's clock.
double mainRunLoopNow();
// The main run loop takes over the caller's reference to the timer.
void addToMainRunLoop(NSTimer* timer);

} // namespace platform
