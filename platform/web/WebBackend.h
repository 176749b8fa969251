// The browser as the machine the run loop runs on: the page's canvas is the screen, the mouse,
// touch screen and keyboard give input, and the browser calls the loop for each of its frames
// instead of the loop waiting (BrowserRunner.cpp).
#pragma once

#include "Backend.h"
#include "PointerInput.h"

#include "platform/PagePicture.h"
#include "platform/ScriptCommand.h"

#include <string>
#include <vector>

namespace platform {

class WebBackend final : public Backend {
  public:
    // The screen is what the program draws; the canvas's backing store shows all of it, or
    // with a canvas less tall than the screen the screen's middle rows (an element wider than
    // the scene fills: the program still sees the taller screen, and only what shows is drawn).
    // virtualClock: time moves only when wait is given a due time (a reproducible run);
    // otherwise it is the browser's clock. cover: the picture fills the element it sits in,
    // cut at the edges, instead of being letterboxed in it.
    WebBackend(int screenWidth, int screenHeight, int canvasWidth, int canvasHeight,
               bool virtualClock, bool cover);
    ~WebBackend() override;
    WebBackend(const WebBackend&) = delete;
    WebBackend& operator=(const WebBackend&) = delete;

    // Sizes the canvas to the screen, fits it to the window and starts listening for input.
    bool open(std::string& error);

    double now() override;
    // Never blocks (a browser must get its thread back): hands over the input so far and moves
    // a virtual clock to `deadline`. Never ends the run.
    bool wait(double deadline, std::vector<InputEvent>& input) override;
    // The canvas already shows what GL drew.
    void present(const CoreSurfaceBuffer* pixels) override;
    // Full screen is the browser's: asked for here, granted by it (the window then resizes
    // and the picture is fitted again); the answer is the state before the browser acts.
    bool setFullScreen(bool on) override;
    bool fullScreen() const override;
    // The page's title stands for the window's.
    void setTitle(const std::string& title) override;

    // Fits the canvas to the element it sits in again (after a resize).
    void fitCanvas();
    // New sizes for the screen and the canvas (the element or the pixel ratio changed): taken
    // at the next browser frame, however many came before it.
    void resize(int screenWidth, int screenHeight, int canvasWidth, int canvasHeight);
    // Before each browser frame's pass: the sizes asked for, and GL's viewport on the canvas
    // (a new GL context starts with the canvas's own). Returns false while the browser has
    // taken the GL context away: then nothing may be drawn.
    bool prepareFrame();
    int screenWidth() const { return screenWidth_; }
    int screenHeight() const { return screenHeight_; }
    // How many of the screen's rows lie above the canvas's top and below its bottom.
    int screenRowsAbove() const { return (screenHeight_ - canvasHeight_) / 2; }
    int screenRowsBelow() const { return screenHeight_ - canvasHeight_ - screenRowsAbove(); }
    // The browser took the canvas's GL context away, or gave it back (a new one, made here).
    void contextLost();
    void contextRestored();
    // A page script's command; a drop's point is in CSS pixels of the element.
    void command(ScriptCommand command);
    // A picture the page decoded, for the floor or the sky.
    void picture(PagePicture picture);
    // Input, as the page delivered it (window points in CSS pixels, time in seconds).
    void keyPress(const KeyEvent& key);
    void mousePress(MouseButton button, MouseModifiers modifiers, CGPoint windowPoint, double time);
    void mouseRelease(MouseButton button, CGPoint windowPoint);
    void mouseMove(CGPoint windowPoint);
    void mouseLost();
    // A wheel turn, in screen points towards the user (PointerInput::wheel).
    void wheel(float amount);
    void fingerDown(long finger, CGPoint windowPoint, double time);
    void fingerMove(long finger, CGPoint windowPoint);
    void fingerUp(long finger);

  private:
    struct Sizes {
        int screenWidth, screenHeight, canvasWidth, canvasHeight;
    };
    void applySizes(const Sizes& sizes);

    int screenWidth_;
    int screenHeight_;
    int canvasWidth_;
    int canvasHeight_;
    Sizes asked_{};
    bool resizeAsked_ = false;
    bool viewportStale_ = true;
    bool contextLost_ = false;
    const bool virtualClock_;
    const bool cover_;
    double clock_ = 0;
    PointerInput pointer_; // its picture is where the canvas lies in the window
    std::vector<InputEvent> pending_;
};

// This instance's backend while the water runs (BrowserRunner.cpp), else null.
WebBackend* runningBrowserBackend();

} // namespace platform
