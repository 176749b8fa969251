// The device: status bar and full-screen content area.
#pragma once

#include "platform/CGGeometry.h"

class UIHardware {
  public:
    // The status bar covers the top of the screen; the content area starts below it.
    // Negative heights are taken as 0, heights beyond the screen as the screen's height.
    static void _setStatusBarHeight(float height);
    static float statusBarHeight();
    // A portrait handheld screen, 320 × 480 unless the run options chose another size, less
    // the status bar (none until one is set).
    static CGRect fullScreenApplicationContentRect();
};
