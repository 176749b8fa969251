// What the program exchanges with the page that hosts it (water-demo.html's script).
#pragma once

namespace platform::page {

// The page's `frames` option (`?frames=N`): 0 when absent, -1 when it is not a whole number
// from 1 to 10,000,000.
long frameLimit();
// Tells the page how many frames have been shown, and whether the run has ended.
void framesShown(long frames, bool finished);
// Shows a message on the page in place of the demo.
void showError(const char* message);
// Places the canvas at (left, top) with the given size in CSS pixels; `sharp` keeps each screen
// pixel a block of whole pixels instead of blending.
void placeCanvas(float left, float top, float width, float height, bool sharp);
// Asks the browser to show the page full screen, or to leave full screen. The browser decides
// (it allows it shortly after a key press or click); returns whether it was asked.
bool requestFullScreen(bool on);
bool isFullScreen();
// The size of the browser window's viewport, in CSS pixels.
float windowWidth();
float windowHeight();

} // namespace platform::page
