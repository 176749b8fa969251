// What GL draws on where this build runs, for the views that set GL up: asked at run time, so
// that the views hold no per-platform code.
#pragma once

namespace platform {

struct GLTarget {
    // False: GL draws off screen, into a pbuffer on Mesa's surfaceless display (no display
    // server needed), and each frame is read back into the pixel buffer the view's layer
    // shows. True: GL draws on the screen itself (a web page's canvas, through EGL's window
    // surface on the default display), and there is nothing to read back.
    bool drawsOnScreen = false;
    // The EGL_CONTEXT_CLIENT_VERSION a context must ask for; 0: none, EGL's default.
    int contextClientVersion = 0;
};

GLTarget glTarget();

} // namespace platform
