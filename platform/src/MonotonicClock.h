// The clock timers run on when no virtual clock replaces it.
#pragma once

#include <ctime>

namespace platform {

inline double monotonicNow() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return double(ts.tv_sec) + double(ts.tv_nsec) * 1e-9;
}

} // namespace platform
