// Frames per second over about a second, for the window title.
#pragma once

class FrameRateMeter {
  public:
    // Called with the clock (seconds) and the frames drawn so far. Once a second has passed
    // since the last reading, stores the rate over it in `rate` and returns true.
    bool sample(double now, long frames, double& rate);

  private:
    bool started_ = false;
    double since_ = 0;
    long framesSince_ = 0;
};
