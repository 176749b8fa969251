// The largest screen a run may ask for, for the run options and the command lines that set it.
#pragma once

namespace platform {

// Points each way. A frame at 8192 x 8192 is a 128 MiB pixel buffer that llvmpipe takes
// seconds to draw: anything larger is a typing error, not a wish.
inline constexpr int kLargestScreenSide = 8192;

} // namespace platform
