// The size of the screen the runner shows, which the full-screen content area follows.
#pragma once

namespace platform {

inline constexpr int kDefaultScreenWidth = 320;
inline constexpr int kDefaultScreenHeight = 480;

void setScreenSize(int width, int height);

} // namespace platform
