// Helpers for the water-surface suites: a fresh object, and comparison of a whole height grid
// against the few cells a case expects to be non-zero.
#pragma once

#include "dmFlotte.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <utility>

namespace surfacetest {

using Cell = std::pair<int, int>;
using Cells = std::map<Cell, int>;

inline std::unique_ptr<dmFlotte> freshSurface(int mode = 0) {
    return std::make_unique<dmFlotte>(mode);
}

// Every cell of a 52 x 52 grid: the listed ones hold their value, all others 0.
template <typename T>
::testing::AssertionResult gridIs(const T (&grid)[dmFlotte::kGrid][dmFlotte::kGrid],
                                  const Cells& expected) {
    std::ostringstream wrong;
    int mismatches = 0;
    for (int r = 0; r < dmFlotte::kGrid; ++r) {
        for (int c = 0; c < dmFlotte::kGrid; ++c) {
            const auto it = expected.find({r, c});
            const long want = it == expected.end() ? 0 : it->second;
            if (grid[r][c] != want) {
                if (++mismatches <= 12) {
                    wrong << " [" << r << "][" << c << "]=" << long{grid[r][c]} << " (want " << want
                          << ")";
                }
            }
        }
    }
    if (mismatches == 0) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << mismatches << " cells differ:" << wrong.str();
}

// The cells of a grid that are not zero.
template <typename T> Cells nonZero(const T (&grid)[dmFlotte::kGrid][dmFlotte::kGrid]) {
    Cells cells;
    for (int r = 0; r < dmFlotte::kGrid; ++r) {
        for (int c = 0; c < dmFlotte::kGrid; ++c) {
            if (grid[r][c] != 0) cells[{r, c}] = static_cast<int>(grid[r][c]);
        }
    }
    return cells;
}

} // namespace surfacetest
