// What the program exchanges with the script that hosts it (web/water-surface.mjs, through
// the options it gives the module): the element the canvas sits in, reports and the title.
#pragma once

#include "platform/CGGeometry.h"

namespace platform::page {

// The host's `frames` option (the demo page's `?frames=N`): 0 when absent, -1 when it is not a
// whole number from 1 to 10,000,000.
long frameLimit();
// Whether the host wants the picture to fill its element, cut at the edges (else letterboxed).
bool coversElement();
// The host's `canvasSize` option: the canvas's backing store when it differs from the screen
// (fewer rows: the screen's middle ones). False when absent.
bool canvasSize(int& width, int& height);
// GL's viewport on the canvas's current GL context, if it has one (x and y from the canvas's
// bottom left; the viewport may reach beyond the canvas).
void setViewport(int x, int y, int width, int height);
// Whether the browser has taken the canvas's GL context away.
bool glContextLost();
// Makes the canvas's GL context anew after the browser restored it, as EGL made the first
// (the handle the view holds stays valid), with the GL state the program set that a new
// context lacks: its objects are forgotten and made again by the frames that use them.
void recreateGLContext();
// Tells the host how many frames have been shown, and whether the run has ended.
void framesShown(long frames, bool finished);
// Tells the host why the water cannot run (it shows the message in place of the water).
void showError(const char* message);
// Hands the host the title the application would give a window.
void showTitle(const char* title);
// Places the canvas at (left, top) of its element with the given size in CSS pixels; `sharp`
// keeps each screen pixel a block of whole pixels instead of blending.
void placeCanvas(float left, float top, float width, float height, bool sharp);
// Asks the browser to show the element full screen, or to leave full screen. The browser
// decides (it allows it shortly after a key press or click); returns whether it was asked.
bool requestFullScreen(bool on);
bool isFullScreen();
// The size of the element the water sits in, in CSS pixels, and its top left corner in the
// browser window's viewport.
float windowWidth();
float windowHeight();
CGPoint elementOrigin();

} // namespace platform::page
