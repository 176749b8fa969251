/*
 * Starts a private Xvfb server for the window tests, connects to it with Xlib, and drives and
 * reads it through that connection. The constructor launches Xvfb with -displayfd, reads back the
 * display number it writes, and opens the display. Every other method goes through that one
 * connection and returns empty, zero or false, or does nothing, when it did not open. Input is
 * synthesised with XTest, and each call ends in XSync so its events reach the server before the
 * test's next step.
 */
#include "XScreen.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

#include <unistd.h>

VirtualDisplay::VirtualDisplay() {
    int fds[2];
    // Without the pipe no server starts and display_ stays null, so ok() reports false.
    if (pipe(fds) != 0) return;
    server_ = std::make_unique<subprocess::Process>(
        std::vector<std::string>{XVFB, "-displayfd", std::to_string(fds[1]), "-screen", "0",
                                 "1280x1024x24", "-nolisten", "tcp"},
        subprocess::Options{});
    // Closing the parent's write end lets the read below see end of file once the write end held
    // by Xvfb closes, rather than waiting forever.
    close(fds[1]);
    // Xvfb writes its display number once it accepts clients.
    std::string number;
    char c;
    // Collects the bytes up to the newline: for example "1\n" gives name_ ":1"; nothing read
    // leaves name_ empty and no connection is tried.
    while (read(fds[0], &c, 1) == 1 && c != '\n')
        number += c;
    close(fds[0]);
    if (!number.empty()) name_ = ":" + number;
    if (!name_.empty()) display_ = XOpenDisplay(name_.c_str());
}

VirtualDisplay::~VirtualDisplay() {
    if (display_ != nullptr) XCloseDisplay(static_cast<Display*>(display_));
}

std::vector<uint32_t> VirtualDisplay::screenshot() const {
    std::vector<uint32_t> pixels;
    auto* display = static_cast<Display*>(display_);
    if (display == nullptr) return pixels;
    const Window root = DefaultRootWindow(display);
    XWindowAttributes attributes;
    XGetWindowAttributes(display, root, &attributes);
    // Reads the whole root window, which covers the full 1280x1024 screen the server was started
    // with.
    XImage* image = XGetImage(display, root, 0, 0, unsigned(attributes.width),
                              unsigned(attributes.height), AllPlanes, ZPixmap);
    if (image == nullptr) return pixels;
    pixels.reserve(size_t(attributes.width) * size_t(attributes.height));
    for (int y = 0; y < attributes.height; ++y)
        for (int x = 0; x < attributes.width; ++x)
            pixels.push_back(uint32_t(XGetPixel(image, x, y)) & 0xffffffu);
    XDestroyImage(image);
    return pixels;
}

int VirtualDisplay::width() const {
    auto* display = static_cast<Display*>(display_);
    return display != nullptr ? DisplayWidth(display, DefaultScreen(display)) : 0;
}

int VirtualDisplay::height() const {
    auto* display = static_cast<Display*>(display_);
    return display != nullptr ? DisplayHeight(display, DefaultScreen(display)) : 0;
}

void VirtualDisplay::movePointer(int x, int y) {
    auto* display = static_cast<Display*>(display_);
    if (display == nullptr) return;
    XTestFakeMotionEvent(display, DefaultScreen(display), x, y, CurrentTime);
    // XSync flushes the request and waits for the server, so the pointer is in place before any
    // button or key event that follows.
    XSync(display, False);
}

void VirtualDisplay::pressKey(const std::string& keysym) {
    auto* display = static_cast<Display*>(display_);
    if (display == nullptr) return;
    const KeyCode code = XKeysymToKeycode(display, XStringToKeysym(keysym.c_str()));
    XTestFakeKeyEvent(display, code, True, CurrentTime);
    XTestFakeKeyEvent(display, code, False, CurrentTime);
    XSync(display, False);
}

void VirtualDisplay::click(int x, int y) {
    // The pointer moves first so that the press and release land at (x, y).
    movePointer(x, y);
    auto* display = static_cast<Display*>(display_);
    if (display == nullptr) return;
    XTestFakeButtonEvent(display, 1, True, CurrentTime);
    XTestFakeButtonEvent(display, 1, False, CurrentTime);
    XSync(display, False);
}

void VirtualDisplay::drag(int button, int x0, int y0, int x1, int y1, int steps) {
    movePointer(x0, y0);
    auto* display = static_cast<Display*>(display_);
    if (display == nullptr) return;
    XTestFakeButtonEvent(display, static_cast<unsigned>(button), True, CurrentTime);
    XSync(display, False);
    for (int i = 1; i <= steps; ++i) {
        usleep(20000); // a few frames apart, as a hand moves
        // Integer steps toward the end point: x0 640, x1 700, steps 8 gives 647 at i 1, and i 8
        // lands exactly on 700.
        movePointer(x0 + (x1 - x0) * i / steps, y0 + (y1 - y0) * i / steps);
    }
    XTestFakeButtonEvent(display, static_cast<unsigned>(button), False, CurrentTime);
    XSync(display, False);
}

namespace {

// Depth first below `window`: a window manager puts each client window inside a frame of its own.
std::string nameBelow(Display* display, Window window, const std::string& prefix, int depth) {
    char* name = nullptr;
    std::string found;
    if (XFetchName(display, window, &name) && name != nullptr) {
        if (std::string(name).rfind(prefix, 0) == 0) found = name;
        XFree(name);
    }
    Window root = 0, parent = 0;
    Window* children = nullptr;
    unsigned count = 0;
    // The search stops at the first match, at depth zero, or when XQueryTree fails; a window whose
    // own name matches is returned without looking at its children.
    if (!found.empty() || depth == 0 ||
        !XQueryTree(display, window, &root, &parent, &children, &count))
        return found;
    // The loop ends as soon as one subtree yields a name, so the first match in stacking order
    // wins.
    for (unsigned i = 0; i < count && found.empty(); ++i)
        found = nameBelow(display, children[i], prefix, depth - 1);
    if (children != nullptr) XFree(children);
    return found;
}

} // namespace

std::string VirtualDisplay::windowName(const std::string& prefix) const {
    auto* display = static_cast<Display*>(display_);
    if (display == nullptr) return "";
    // Depth 3 checks the root and the windows up to three levels below it, which reaches a client
    // inside a window manager's frame.
    return nameBelow(display, DefaultRootWindow(display), prefix, 3);
}

bool VirtualDisplay::hasWindowManager() const {
    auto* display = static_cast<Display*>(display_);
    if (display == nullptr) return false;
    // Passing True returns None when the atom was never interned, meaning no window manager has
    // announced itself.
    const Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", True);
    if (check == None) return false;
    Atom type = None;
    int format = 0;
    unsigned long items = 0, after = 0;
    unsigned char* data = nullptr;
    const bool found =
        XGetWindowProperty(display, DefaultRootWindow(display), check, 0, 1, False, AnyPropertyType,
                           &type, &format, &items, &after, &data) == Success &&
        items == 1;
    if (data != nullptr) XFree(data);
    return found;
}
