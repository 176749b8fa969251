#include "FrameRateMeter.h"

bool FrameRateMeter::sample(double now, long frames, double& rate) {
    if (!started_ || now < since_) { // the first call, or a clock that went back
        started_ = true;
        since_ = now;
        framesSince_ = frames;
        return false;
    }
    const double elapsed = now - since_;
    if (elapsed < 1.0) return false;
    rate = double(frames - framesSince_) / elapsed;
    since_ = now;
    framesSince_ = frames;
    return true;
}
