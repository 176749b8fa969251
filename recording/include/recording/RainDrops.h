// Where rain falls: a small generator of our own (SplitMix64), the same sequence from a seed
// on every platform, so that a recording's rain replays on the desktop and in a browser alike.
// Each drop takes three draws, in randomWave's order and ranges: row 1..50, column 1..50, depth
// 0..127.
#pragma once

#include <cstdint>

namespace recording {

struct RainDrop {
    int row, column, depth;
};

class RainDrops {
  public:
    explicit RainDrops(std::uint64_t seed) : state_(seed) {}
    RainDrop next();

  private:
    std::uint64_t draw();
    std::uint64_t state_;
};

} // namespace recording
