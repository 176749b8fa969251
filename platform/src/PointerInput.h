// A mouse and a touch screen over a window as the touches the views expect, the same on every
// backend: a backend reports its native pointer events in window points, this decides what
// touches they make. Where the screen's picture lies in the window (letterboxed, its aspect
// kept) maps window points to screen points; a press outside the picture touches nothing, and
// a touch in progress follows the pointer to the picture's edge. The mouse's buttons stand for
// fingers as MouseGestures.h says; fingers make one touch as TouchGestures.h says.
#pragma once

#include "ClickCounter.h"
#include "InputEvent.h"
#include "MouseGestures.h"
#include "TouchGestures.h"

#include "platform/CGGeometry.h"

#include <cstdint>
#include <vector>

namespace platform {

class PointerInput {
  public:
    PointerInput(int screenWidth, int screenHeight);

    // The window's size, in the units of the points its events give: before the first event
    // and whenever it changes. The picture is letterboxed in it, or with `cover` fills it and
    // is cut at the edges.
    void fitWindow(float windowWidth, float windowHeight, bool cover = false);
    // A new screen size (a web page's element resized): fit the window again afterwards.
    void resizeScreen(int screenWidth, int screenHeight);
    // Where the screen's picture lies in the window.
    CGRect picture() const { return picture_; }

    // Times in seconds. `clicks` is the press's click count where the platform counts clicks
    // itself (with the desktop's own double-click settings); 0 where it does not, and then
    // presses are counted here (ClickCounter.h).
    void mousePress(MouseButton button, MouseModifiers modifiers, CGPoint windowPoint, double time,
                    int clicks, std::vector<InputEvent>& out);
    void mouseRelease(MouseButton button, CGPoint windowPoint, std::vector<InputEvent>& out);
    void mouseMove(CGPoint windowPoint, std::vector<InputEvent>& out);
    // The window lost the mouse (focus gone): a touch in progress ends.
    void mouseLost(std::vector<InputEvent>& out);

    // A turn of the mouse wheel, `amount` screen points towards the user (negative: away), is
    // the zoom gesture: two fingers dragged from the picture's middle, up by `amount` (the
    // camera moves away) or down (closer), at most half the screen's height. Nothing while
    // a touch is in progress.
    void wheel(float amount, std::vector<InputEvent>& out);

    // `device` and `finger` identify a finger.
    void fingerDown(int64_t device, int64_t finger, CGPoint windowPoint, double time,
                    std::vector<InputEvent>& out);
    void fingerMove(int64_t device, int64_t finger, CGPoint windowPoint,
                    std::vector<InputEvent>& out);
    void fingerUp(int64_t device, int64_t finger, std::vector<InputEvent>& out);

  private:
    CGPoint toScreen(CGPoint windowPoint) const;
    CGPoint toScreenClamped(CGPoint windowPoint) const;
    // Moves the touches the gestures made into `out`.
    void hand(std::vector<InputEvent>& out);

    float screenWidth_;
    float screenHeight_;
    CGRect picture_{};
    MouseGestures mouse_;
    ClickCounter clicks_;
    TouchGestures fingers_;
    std::vector<TouchEvent> made_;
};

} // namespace platform
