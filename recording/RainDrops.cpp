#include "recording/RainDrops.h"

namespace recording {

std::uint64_t RainDrops::draw() {
    // SplitMix64: additions, shifts and multiplications of 64-bit unsigned integers, which
    // every platform (WebAssembly too) computes alike.
    std::uint64_t z = (state_ += 0x9e3779b97f4a7c15u);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9u;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebu;
    return z ^ (z >> 31);
}

RainDrop RainDrops::next() {
    RainDrop drop;
    drop.row = static_cast<int>(draw() % 50) + 1;
    drop.column = static_cast<int>(draw() % 50) + 1;
    drop.depth = static_cast<int>(draw() % 128);
    return drop;
}

} // namespace recording
