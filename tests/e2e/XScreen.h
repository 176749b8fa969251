// A private X server (Xvfb) for the window tests, and screenshots of it. Xlib stays in
// XScreen.cpp: its macros clash with GoogleTest's names.
#pragma once

#include "Subprocess.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class VirtualDisplay {
  public:
    VirtualDisplay(); // starts Xvfb on the first free display number
    ~VirtualDisplay();
    VirtualDisplay(const VirtualDisplay&) = delete;
    VirtualDisplay& operator=(const VirtualDisplay&) = delete;

    bool ok() const { return display_ != nullptr; }
    const std::string& name() const { return name_; } // such as ":1"
    std::string serverOutput() const { return server_ ? server_->output() : ""; }

    // The whole screen as 0xRRGGBB values, row after row.
    std::vector<uint32_t> screenshot() const;
    int width() const;
    int height() const;

    // Synthesised input (XTest): the pointer to a screen point, a press and release of a key
    // named as X names it ("space", "period", "F11", "s"), a click of the left button.
    void movePointer(int x, int y);
    void pressKey(const std::string& keysym);
    void click(int x, int y);
    // A drag with a mouse button (1 left, 2 middle, 3 right) in `steps` moves.
    void drag(int button, int x0, int y0, int x1, int y1, int steps);
    // Whether a window manager runs (it names itself on the root window, as EWMH asks).
    bool hasWindowManager() const;
    // The name of the first top-level window whose name begins with `prefix`; empty if none.
    std::string windowName(const std::string& prefix) const;

  private:
    std::unique_ptr<subprocess::Process> server_;
    std::string name_;
    void* display_ = nullptr;
};
