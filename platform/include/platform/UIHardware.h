// The device: status bar and full-screen content area.
#pragma once

#include "platform/CGGeometry.h"

class UIHardware {
public:
    static void _setStatusBarHeight(float height);
    static float statusBarHeight();
    // A portrait handheld screen, 320 × 480 unless the run options chose another size.
    static CGRect fullScreenApplicationContentRect();
};
