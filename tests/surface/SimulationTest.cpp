// The ripple simulation: the cells the disturbances hit, the damped step with its border copies,
// the one-sided smoothing, the demo's own stirring, and defined behaviour for any float input.
#include "DemoStirring.h"
#include "LiteralSurface.h"
#include "SurfaceGeometry.h"
#include "SurfaceGrids.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <random>
#include <tuple>
#include <vector>

using surfacetest::Cells;
using surfacetest::freshSurface;
using surfacetest::gridIs;
using surfacetest::nonZero;

namespace {

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

// Everything the simulation owns, to check that a call changed nothing but what it should.
struct SimState {
    int32_t heights[2][dmFlotte::kGrid][dmFlotte::kGrid];
    int16_t smooth[dmFlotte::kGrid][dmFlotte::kGrid];
    int32_t wavePhase;
    bool oldIsFirst;

    explicit SimState(const dmFlotte& f) {
        std::memcpy(heights, f.heightBuf, sizeof heights);
        std::memcpy(smooth, f.smoothHeight, sizeof smooth);
        wavePhase = f.wavePhase;
        oldIsFirst = f.oldHeight == &f.heightBuf[0];
    }
};

// The one cell of the older state that a disturbance changed, and by how much; fails unless
// exactly one cell of one array changed.
struct Hit {
    int row = -1, col = -1;
    int64_t change = 0;
};
Hit onlyChange(const SimState& before, const dmFlotte& f) {
    Hit hit;
    int changed = 0;
    const int older = f.oldHeight == &f.heightBuf[0] ? 0 : 1;
    for (int b = 0; b < 2; ++b) {
        for (int r = 0; r < dmFlotte::kGrid; ++r) {
            for (int c = 0; c < dmFlotte::kGrid; ++c) {
                if (f.heightBuf[b][r][c] == before.heights[b][r][c]) continue;
                ++changed;
                EXPECT_EQ(b, older)
                    << "a disturbance changed the newer state at [" << r << "][" << c << "]";
                hit = {r, c, int64_t{f.heightBuf[b][r][c]} - before.heights[b][r][c]};
            }
        }
    }
    EXPECT_EQ(changed, 1);
    EXPECT_EQ(std::memcmp(before.smooth, f.smoothHeight, sizeof before.smooth), 0);
    EXPECT_EQ(before.wavePhase, f.wavePhase);
    EXPECT_EQ(before.oldIsFirst, f.oldHeight == &f.heightBuf[0]);
    return hit;
}

// ---------------------------------------------------------------------------------------------
// setWave: the coordinate's span 0..1 covers the grid once, with a wrap outside it.

struct SetWaveCase {
    float coord;
    int index;
};

class SetWaveIndex : public ::testing::TestWithParam<SetWaveCase> {};

TEST_P(SetWaveIndex, SelectsTheRowFromXAndTheColumnFromY) {
    const auto [coord, index] = GetParam();
    auto f = freshSurface();
    {
        const SimState before(*f);
        f->setWave(coord, 0.5f, 7);
        const Hit hit = onlyChange(before, *f);
        EXPECT_EQ(hit.row, index);
        EXPECT_EQ(hit.col, 26);
        EXPECT_EQ(hit.change, -7);
    }
    {
        const SimState before(*f);
        f->setWave(0.5f, coord, 5);
        const Hit hit = onlyChange(before, *f);
        EXPECT_EQ(hit.row, 26);
        EXPECT_EQ(hit.col, index);
        EXPECT_EQ(hit.change, -5);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cells, SetWaveIndex,
    ::testing::Values(SetWaveCase{0.5f, 26}, SetWaveCase{0.0f, 1}, SetWaveCase{1.0f, 1},
                      SetWaveCase{0.99f, 50}, SetWaveCase{0.25f, 14}, SetWaveCase{0.75f, 38},
                      SetWaveCase{2.5f, 26}, SetWaveCase{-1.5f, 26},
                      // Truncation toward zero: row 26 is twice as wide as any other.
                      SetWaveCase{0.485f, 26}, SetWaveCase{0.515f, 26}, SetWaveCase{0.48f, 25},
                      SetWaveCase{0.479f, 25},
                      // The wrap is not a modulo: only raw 0, -50, -100, ... reach index 0.
                      SetWaveCase{-0.03f, 0}, SetWaveCase{-1.03f, 0}, SetWaveCase{-0.019f, 1},
                      SetWaveCase{-0.02f, 0}, SetWaveCase{1.02f, 2}, SetWaveCase{2.0f, 1},
                      SetWaveCase{-1.0f, 1}));

// Inputs whose raw index does not fit an int, or is no number at all. Finite ones wrap exactly as
// the loop would on the true integer; non-finite ones (also a product that overflows to
// infinity) land on border index 0.
INSTANTIATE_TEST_SUITE_P(HugeAndNonFinite, SetWaveIndex,
                         ::testing::Values(SetWaveCase{1e30f, 8}, SetWaveCase{-1e30f, 44},
                                           SetWaveCase{5e7f, 26}, SetWaveCase{-4.3e7f, 48},
                                           SetWaveCase{1e7f, 26}, SetWaveCase{-1e7f, 26},
                                           SetWaveCase{123456.78f, 40}, SetWaveCase{-98765.4f, 31},
                                           SetWaveCase{3.4e38f, 0}, SetWaveCase{-3.4e38f, 0},
                                           SetWaveCase{kNaN, 0}, SetWaveCase{kInf, 0},
                                           SetWaveCase{-kInf, 0}));

TEST(SetWave, ADisturbanceOnTheBorderLeavesNoTraceAfterTheNextUpdate) {
    auto f = freshSurface();
    f->setWave(-0.03f, 0.5f, 64);
    EXPECT_TRUE(gridIs(*f->oldHeight, Cells{{{0, 26}, -64}}));
    f->update();
    EXPECT_TRUE(gridIs(f->heightBuf[0], {}));
    EXPECT_TRUE(gridIs(f->heightBuf[1], {}));
    EXPECT_TRUE(gridIs(f->smoothHeight, {}));
}

TEST(SetWave, DepthsAddUpAndWrapInsteadOfOverflowing) {
    auto f = freshSurface();
    f->setWave(0.5f, 0.5f, 10);
    f->setWave(0.5f, 0.5f, -3);
    EXPECT_EQ((*f->oldHeight)[26][26], -7);
    f->setWave(0.1f, 0.1f, INT_MIN);
    EXPECT_EQ((*f->oldHeight)[6][6], INT_MIN);
    f->setWave(0.1f, 0.1f, INT_MIN);
    EXPECT_EQ((*f->oldHeight)[6][6], 0);
    f->setWave(0.9f, 0.9f, -INT_MAX);
    f->setWave(0.9f, 0.9f, -1);
    EXPECT_EQ((*f->oldHeight)[45][45], INT_MIN);
}

// The coordinates that aim a drop at a cell (a click on the water) reach every interior row and
// column, each on its own.
TEST(SetWave, TheCoordinateForACellHitsThatCell) {
    auto f = freshSurface();
    for (int index = 1; index <= 50; ++index) {
        SCOPED_TRACE(index);
        std::memset(f->heightBuf, 0, sizeof f->heightBuf);
        const float c = surface_geometry::setWaveCoordinate(index);
        f->setWave(c, c, 5);
        EXPECT_EQ((*f->oldHeight)[index][index], -5);
        f->setWave(c, surface_geometry::setWaveCoordinate(51 - index), 7);
        EXPECT_EQ((*f->oldHeight)[index][51 - index], -7);
    }
}

// ---------------------------------------------------------------------------------------------
// runWave: a Lissajous path driven by wavePhase, clamped to 0..50.

struct RunWaveCase {
    float startAngle, rowRate, colRate;
    int32_t phase;
    int row, col;
};

class RunWaveCell : public ::testing::TestWithParam<RunWaveCase> {};

TEST_P(RunWaveCell, HitsTheCellOfThePathAtTheCurrentPhase) {
    const RunWaveCase& p = GetParam();
    auto f = freshSurface();
    f->wavePhase = p.phase;
    const SimState before(*f);
    f->runWave(p.startAngle, p.rowRate, p.colRate, 32);
    const Hit hit = onlyChange(before, *f);
    EXPECT_EQ(hit.row, p.row);
    EXPECT_EQ(hit.col, p.col);
    EXPECT_EQ(hit.change, -32);
}

INSTANTIATE_TEST_SUITE_P(
    DemoPaths, RunWaveCell,
    ::testing::Values(RunWaveCase{0, 2, 4, 0, 50, 26}, // cosine exactly 1: 51 clamped to 50
                      RunWaveCase{400, 5, 3, 0, 13, 5}, RunWaveCase{800, 3, 2, 0, 15, 48},
                      RunWaveCase{1000, 4, 3, 0, 40, 46}, RunWaveCase{0, 2, 4, 256, 26, 26}));

// Any finite angle has a cosine; an angle that is no number (NaN, infinity, 0 times infinity)
// names no cell and lands on border index 0.
INSTANTIATE_TEST_SUITE_P(
    HugeAndNonFinite, RunWaveCell,
    ::testing::Values(RunWaveCase{1e30f, 1, 1, 0, 11, 7}, RunWaveCase{-1e30f, 1, 1, 0, 11, 45},
                      RunWaveCase{3e38f, 2, 4, 6, 14, 47}, RunWaveCase{kNaN, 2, 4, 0, 0, 0},
                      RunWaveCase{kInf, 2, 4, 0, 0, 0}, RunWaveCase{-kInf, 2, 4, 0, 0, 0},
                      RunWaveCase{0, kInf, 4, 0, 0, 26}, RunWaveCase{0, 2, kNaN, 0, 50, 0},
                      RunWaveCase{0, kInf, -kInf, 2, 0, 0}, RunWaveCase{0, 1e30f, 1, 2, 33, 26}));

TEST(RunWave, TheSequenceOfCellsRepeatsEvery512Updates) {
    auto f = freshSurface();
    std::vector<std::pair<int, int>> first;
    for (int frame = 0; frame < 1024; ++frame) {
        const SimState before(*f);
        f->runWave(400, 5, 3, 1);
        const Hit hit = onlyChange(before, *f);
        if (frame < 512) {
            first.emplace_back(hit.row, hit.col);
        } else {
            ASSERT_EQ(std::make_pair(hit.row, hit.col), first[frame - 512]) << "frame " << frame;
        }
        f->update();
    }
}

// ---------------------------------------------------------------------------------------------
// randomWave: three draws of random(), in order: row, column, depth.

TEST(RandomWave, HitsAnInteriorCellWithADepthBelow128FromThreeDrawsInOrder) {
    for (unsigned seed : {1u, 2u, 77u, 12345u, 4000000000u}) {
        srandom(seed);
        const long row = random() % 50 + 1, col = random() % 50 + 1, depth = random() % 128;
        auto f = freshSurface();
        srandom(seed);
        const SimState before(*f);
        f->randomWave();
        const Hit hit = onlyChange(before, *f);
        EXPECT_EQ(hit.row, row) << "seed " << seed;
        EXPECT_EQ(hit.col, col) << "seed " << seed;
        EXPECT_EQ(hit.change, -depth) << "seed " << seed;
    }
    auto f = freshSurface();
    for (int i = 0; i < 2000; ++i)
        f->randomWave();
    const Cells hit = nonZero(*f->oldHeight);
    for (const auto& [cell, value] : hit) {
        EXPECT_GE(cell.first, 1);
        EXPECT_LE(cell.first, 50);
        EXPECT_GE(cell.second, 1);
        EXPECT_LE(cell.second, 50);
        EXPECT_LE(value, 0);
    }
}

// ---------------------------------------------------------------------------------------------
// update, the step and its border copies.

TEST(InitFlot, FlattensBothStatesAndLeavesTheSmoothedGridAndThePhase) {
    auto f = freshSurface();
    for (int frame = 0; frame < 3; ++frame) {
        stirAsTheDemo(*f);
        f->update();
    }
    f->setWave(0.3f, 0.7f, 5); // and a fresh disturbance on the older state
    const Cells smoothed = nonZero(f->smoothHeight);
    ASSERT_FALSE(smoothed.empty());
    dmFlotte::HeightGrid* const older = f->oldHeight;
    f->init_Flot();
    EXPECT_TRUE(gridIs(f->heightBuf[0], {}));
    EXPECT_TRUE(gridIs(f->heightBuf[1], {}));
    EXPECT_EQ(nonZero(f->smoothHeight), smoothed);
    EXPECT_EQ(f->wavePhase, 6);
    EXPECT_EQ(f->oldHeight, older);
}

TEST(Update, FlatWaterStaysFlatAndThePhaseAdvancesByTwoAndWraps) {
    auto f = freshSurface();
    f->update();
    EXPECT_EQ(f->wavePhase, 2);
    EXPECT_TRUE(gridIs(f->heightBuf[0], {}));
    EXPECT_TRUE(gridIs(f->heightBuf[1], {}));
    EXPECT_TRUE(gridIs(f->smoothHeight, {}));
    f->wavePhase = 1022;
    f->update();
    EXPECT_EQ(f->wavePhase, 0);
    f->wavePhase = INT_MAX; // public; advancing it must not overflow
    f->update();
    EXPECT_EQ(f->wavePhase, 1);
}

TEST(Update, EachStepSwapsTheTwoStates) {
    auto f = freshSurface();
    for (int i = 0; i < 3; ++i) {
        dmFlotte::HeightGrid* const older = f->oldHeight;
        dmFlotte::HeightGrid* const newer = f->newHeight;
        f->update();
        EXPECT_EQ(f->oldHeight, newer);
        EXPECT_EQ(f->newHeight, older);
    }
}

// A single cell of the older state with all of its neighbours in the newer state 0: the step
// negates it and takes a sixteenth off, rounding toward minus infinity.
struct DampingCase {
    int32_t older;
    int32_t result;
};

class Damping : public ::testing::TestWithParam<DampingCase> {};

TEST_P(Damping, NegatesTheCellAndTakesASixteenthOff) {
    const auto [older, result] = GetParam();
    auto f = freshSurface();
    (*f->oldHeight)[20][30] = older;
    f->update();
    Cells expected;
    if (result != 0) expected[{20, 30}] = result;
    EXPECT_TRUE(gridIs(*f->newHeight, expected));
    EXPECT_TRUE(gridIs(*f->oldHeight, {}));
}

INSTANTIATE_TEST_SUITE_P(
    Table, Damping,
    ::testing::Values(DampingCase{0, 0}, DampingCase{-1, 1}, DampingCase{-15, 15},
                      DampingCase{-16, 15}, DampingCase{-17, 16}, DampingCase{1, 0},
                      DampingCase{16, -15}, DampingCase{17, -15}, DampingCase{-64, 60},
                      DampingCase{-100, 94}, DampingCase{-32, 30},
                      // Beyond the int32 range the heights wrap; nothing saturates.
                      DampingCase{INT_MIN, INT_MIN + (1 << 27)},
                      DampingCase{INT_MAX, -2013265919}));

struct BorderCase {
    int row, col;
    Cells expected;
};

class BorderCopies : public ::testing::TestWithParam<BorderCase> {};

TEST_P(BorderCopies, RowOneAndColumnOneAreCopiedOutward) {
    const BorderCase& p = GetParam();
    auto f = freshSurface();
    (*f->oldHeight)[p.row][p.col] = -100;
    f->update();
    EXPECT_TRUE(gridIs(*f->newHeight, p.expected));
}

INSTANTIATE_TEST_SUITE_P(
    Table, BorderCopies,
    ::testing::Values(
        // Row 1 goes to row 0 and to row 51 (not row 50).
        BorderCase{1, 5, {{{1, 5}, 94}, {{0, 5}, 94}, {{51, 5}, 94}}},
        // Column 1 goes to columns 0 and 51 (not column 50).
        BorderCase{7, 1, {{{7, 1}, 94}, {{7, 0}, 94}, {{7, 51}, 94}}},
        // The corner cell of row 1: both border rows and both border columns of rows 0 and 1;
        // row 51 gets column 1 only through the row copy, so [51][0] and [51][51] stay 0.
        BorderCase{1,
                   1,
                   {{{1, 1}, 94},
                    {{0, 1}, 94},
                    {{51, 1}, 94},
                    {{1, 0}, 94},
                    {{1, 51}, 94},
                    {{0, 0}, 94},
                    {{0, 51}, 94}}},
        // Row 50 and column 50 are interior: nothing is copied from them.
        BorderCase{50, 50, {{{50, 50}, 94}}}));

TEST(BorderCopies, TheCornerOfRow51KeepsWhatRow1HeldBeforeTheColumnCopies) {
    auto f = freshSurface();
    auto& older = *f->oldHeight;
    older[1][0] = 55;  // left over from an earlier step
    older[1][51] = 77; // likewise
    older[1][1] = -100;
    older[51][51] = 12345; // overwritten by the row copy
    f->update();
    EXPECT_TRUE(gridIs(*f->newHeight, {{{1, 1}, 94},
                                       {{1, 0}, 94},
                                       {{1, 51}, 94},
                                       {{0, 0}, 94},
                                       {{0, 1}, 94},
                                       {{0, 51}, 94},
                                       {{51, 0}, 55},
                                       {{51, 1}, 94},
                                       {{51, 51}, 77}}));
}

TEST(BorderCopies, BorderCellsOfTheOlderStateNeverReachTheInterior) {
    auto f = freshSurface();
    auto& older = *f->oldHeight;
    for (int i = 0; i < dmFlotte::kGrid; ++i) {
        older[0][i] = older[51][i] = older[i][0] = older[i][51] = 1000 + i;
    }
    f->update();
    // The interior stays 0. Only the row copy carries the old [1][0] and [1][51] (both 1001) into
    // [51][0] and [51][51]; every other border cell becomes a copy of a zero interior cell.
    EXPECT_TRUE(gridIs(*f->newHeight, {{{51, 0}, 1001}, {{51, 51}, 1001}}));
}

// ---------------------------------------------------------------------------------------------
// Worked examples.

TEST(WorkedExample, OneDropTwoSteps) {
    auto f = freshSurface();
    f->setWave(0.5f, 0.5f, 64);
    f->update();
    EXPECT_TRUE(gridIs(*f->newHeight, {{{26, 26}, 60}}));
    EXPECT_TRUE(gridIs(*f->oldHeight, {}));
    EXPECT_TRUE(gridIs(f->smoothHeight, {}));

    f->update();
    EXPECT_TRUE(
        gridIs(*f->newHeight, {{{25, 26}, 29}, {{27, 26}, 29}, {{26, 25}, 29}, {{26, 27}, 29}}));
    EXPECT_TRUE(gridIs(*f->oldHeight, {{{26, 26}, 60}}));
    EXPECT_TRUE(gridIs(f->smoothHeight, {{{25, 25}, 7},
                                         {{24, 25}, 6},
                                         {{25, 24}, 6},
                                         {{24, 24}, 5},
                                         {{25, 26}, 3},
                                         {{26, 25}, 3},
                                         {{23, 25}, 2},
                                         {{24, 26}, 2},
                                         {{25, 23}, 2},
                                         {{26, 24}, 2},
                                         {{23, 24}, 1},
                                         {{24, 23}, 1},
                                         {{26, 26}, 1}}));
}

TEST(WorkedExample, TheDemosFirstTwoFrames) {
    auto f = freshSurface();
    stirAsTheDemo(*f);
    EXPECT_TRUE(
        gridIs(*f->oldHeight, {{{50, 26}, -32}, {{13, 5}, -32}, {{15, 48}, -32}, {{40, 46}, -32}}));
    f->update();
    EXPECT_EQ(f->wavePhase, 2);
    EXPECT_TRUE(
        gridIs(*f->newHeight, {{{13, 5}, 30}, {{15, 48}, 30}, {{40, 46}, 30}, {{50, 26}, 30}}));
    EXPECT_TRUE(gridIs(f->smoothHeight, {}));

    Cells hits;
    for (auto [a, rr, cr] : {std::tuple{0.f, 2.f, 4.f}, std::tuple{400.f, 5.f, 3.f},
                             std::tuple{800.f, 3.f, 2.f}, std::tuple{1000.f, 4.f, 3.f}}) {
        const SimState one(*f);
        f->runWave(a, rr, cr, 32);
        const Hit hit = onlyChange(one, *f);
        hits[{hit.row, hit.col}] = static_cast<int>(hit.change);
    }
    EXPECT_EQ(hits, (Cells{{{50, 26}, -32}, {{14, 5}, -32}, {{15, 48}, -32}, {{39, 46}, -32}}));

    f->update();
    // The smoothed image of the first frame's four drops of 30: four copies of the lone-30
    // pattern below.
    Cells expected;
    for (auto [r, c] :
         {std::pair{13, 5}, std::pair{15, 48}, std::pair{40, 46}, std::pair{50, 26}}) {
        expected[{r - 1, c - 1}] = 3;
        expected[{r - 2, c - 2}] = 2;
        expected[{r - 2, c - 1}] = 2;
        expected[{r - 1, c - 2}] = 2;
        expected[{r - 1, c}] = 1;
        expected[{r, c - 1}] = 1;
    }
    EXPECT_TRUE(gridIs(f->smoothHeight, expected));
}

// A lone 30 in the older state smooths into a small pattern up and to the left of it.
class LoneValue : public ::testing::TestWithParam<std::pair<int, int>> {};

TEST_P(LoneValue, SmoothsUpAndToTheLeft) {
    const auto [r, c] = GetParam();
    auto f = freshSurface();
    (*f->oldHeight)[r][c] = 30;
    f->_Lisse_Flot();
    EXPECT_TRUE(gridIs(f->smoothHeight, {{{r - 1, c - 1}, 3},
                                         {{r - 2, c - 2}, 2},
                                         {{r - 2, c - 1}, 2},
                                         {{r - 1, c - 2}, 2},
                                         {{r - 1, c}, 1},
                                         {{r, c - 1}, 1}}));
}

INSTANTIATE_TEST_SUITE_P(Cells, LoneValue,
                         ::testing::Values(std::pair{26, 26}, std::pair{13, 5}, std::pair{3, 3},
                                           std::pair{50, 26}, std::pair{26, 50},
                                           std::pair{50, 50}));

TEST(Smoothing, KeepsTheLow16BitsOfTheFirstPassAndNeverWritesItsBorder) {
    auto f = freshSurface();
    auto& s = f->smoothHeight;
    // Border cells nobody reads (row 0, column 0) hold -9; those the passes read (row 51,
    // column 51) hold 0. Both keep what they hold.
    for (int i = 0; i < dmFlotte::kGrid; ++i)
        s[0][i] = s[i][0] = -9;
    for (int i = 1; i < dmFlotte::kGrid; ++i)
        s[51][i] = s[i][51] = 0;
    int16_t before[dmFlotte::kGrid][dmFlotte::kGrid];
    std::memcpy(before, s, sizeof before);
    // 8 * 40000 >> 3 = 40000, whose low 16 bits read -25536.
    for (int r = 0; r < dmFlotte::kGrid; ++r) {
        for (int c = 0; c < dmFlotte::kGrid; ++c)
            (*f->oldHeight)[r][c] = 40000;
    }
    f->_Lisse_Flot();
    for (int i = 0; i < dmFlotte::kGrid; ++i) {
        EXPECT_EQ(s[0][i], before[0][i]);
        EXPECT_EQ(s[i][0], before[i][0]);
        EXPECT_EQ(s[51][i], before[51][i]);
        EXPECT_EQ(s[i][51], before[i][51]);
    }
    EXPECT_EQ(s[1][1], -25536);
    EXPECT_EQ(s[47][47], -25536);
    // The last three passes read the zero border: of [50][50] only its own weight 3 of 8 is
    // left each time, -25536 -> -9576 -> -3591 -> -1347 (shifts round toward minus infinity).
    EXPECT_EQ(s[50][50], -1347);
}

// ---------------------------------------------------------------------------------------------
// Against the literal version on random states: every regime of heights, including values that
// need the full 32 bits and wrap, and non-zero borders everywhere.

struct Regime {
    const char* name;
    int32_t lo, hi;
};

class AgainstLiteral : public ::testing::TestWithParam<Regime> {};

TEST_P(AgainstLiteral, UpdateMatchesBitForBit) {
    const Regime regime = GetParam();
    std::mt19937 rng(20240601u + static_cast<unsigned>(regime.hi));
    std::uniform_int_distribution<int32_t> height(regime.lo, regime.hi);
    std::uniform_int_distribution<int> smooth(-32768, 32767);
    auto a = freshSurface();
    auto b = freshSurface();
    for (int round = 0; round < 20; ++round) {
        for (int k = 0; k < 2; ++k) {
            for (int r = 0; r < dmFlotte::kGrid; ++r) {
                for (int c = 0; c < dmFlotte::kGrid; ++c)
                    a->heightBuf[k][r][c] = height(rng);
            }
        }
        for (int r = 0; r < dmFlotte::kGrid; ++r) {
            for (int c = 0; c < dmFlotte::kGrid; ++c) {
                a->smoothHeight[r][c] = static_cast<int16_t>(smooth(rng));
            }
        }
        if (round % 2 == 1) std::swap(a->oldHeight, a->newHeight);
        std::memcpy(b->heightBuf, a->heightBuf, sizeof a->heightBuf);
        std::memcpy(b->smoothHeight, a->smoothHeight, sizeof a->smoothHeight);
        b->oldHeight = &b->heightBuf[a->oldHeight == &a->heightBuf[0] ? 0 : 1];
        b->newHeight = &b->heightBuf[a->newHeight == &a->heightBuf[0] ? 0 : 1];
        b->wavePhase = a->wavePhase;

        for (int step = 0; step < 3; ++step) {
            a->update();
            literal::update(*b);
            ASSERT_EQ(std::memcmp(a->heightBuf, b->heightBuf, sizeof a->heightBuf), 0)
                << regime.name << " round " << round << " step " << step;
            ASSERT_EQ(std::memcmp(a->smoothHeight, b->smoothHeight, sizeof a->smoothHeight), 0)
                << regime.name << " round " << round << " step " << step;
            ASSERT_EQ(a->oldHeight == &a->heightBuf[0], b->oldHeight == &b->heightBuf[0]);
            ASSERT_EQ(a->wavePhase, b->wavePhase);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Regimes, AgainstLiteral,
                         ::testing::Values(Regime{"calm", -200, 200}, Regime{"tall", -5000, 5000},
                                           Regime{"wide", -300000, 300000},
                                           Regime{"full", INT_MIN, INT_MAX}),
                         [](const auto& info) { return std::string(info.param.name); });

// Values at the edge of what 16-bit sums can hold, in the state and in the smoothed border that
// the passes read (column 51, row 51), smoothed by both versions.
struct EdgeCase {
    const char* name;
    int32_t height; // magnitude of the heights in the older state
    int16_t border; // value of the read border of the smoothed grid
};

class SmoothingEdges : public ::testing::TestWithParam<EdgeCase> {};

TEST_P(SmoothingEdges, MatchTheLiteralVersion) {
    const EdgeCase p = GetParam();
    std::mt19937 rng(99);
    std::uniform_int_distribution<int> pick(0, 2);
    auto a = freshSurface();
    auto b = freshSurface();
    for (int r = 0; r < dmFlotte::kGrid; ++r) {
        for (int c = 0; c < dmFlotte::kGrid; ++c) {
            const int k = pick(rng);
            (*a->oldHeight)[r][c] = k == 0 ? p.height : k == 1 ? -p.height : 0;
        }
    }
    for (int i = 0; i < dmFlotte::kGrid; ++i) {
        a->smoothHeight[i][51] = p.border;
        a->smoothHeight[51][i] = p.border;
    }
    std::memcpy(b->heightBuf, a->heightBuf, sizeof a->heightBuf);
    std::memcpy(b->smoothHeight, a->smoothHeight, sizeof a->smoothHeight);
    a->_Lisse_Flot();
    literal::smooth(*b);
    EXPECT_EQ(std::memcmp(a->smoothHeight, b->smoothHeight, sizeof a->smoothHeight), 0);
    // Uniform values as well: every pass then reproduces them away from the border.
    for (auto& row : *a->oldHeight) {
        for (auto& v : row)
            v = p.height;
    }
    std::memcpy(b->heightBuf, a->heightBuf, sizeof a->heightBuf);
    a->_Lisse_Flot();
    literal::smooth(*b);
    EXPECT_EQ(std::memcmp(a->smoothHeight, b->smoothHeight, sizeof a->smoothHeight), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Table, SmoothingEdges,
    ::testing::Values(EdgeCase{"fits", 4095, 0}, EdgeCase{"fitsNegative", 4096, -4096},
                      EdgeCase{"justOver", 4097, 0}, EdgeCase{"borderJustOver", 100, 4096},
                      EdgeCase{"borderNegativeOver", 100, -4097}, EdgeCase{"borderHuge", 7, 32767},
                      EdgeCase{"borderMost", 7, -32768}, EdgeCase{"large", 30000, 0},
                      EdgeCase{"wrapping", 40000, 123}),
    [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------------------------

TEST(LongRun, TheDemosStirringStaysBounded) {
    // Observed over 20,000 frames: |height| <= 150 in both states, |smoothed| <= 45. The bounds
    // leave room but would catch lost damping or a wrong sign.
    auto f = freshSurface();
    int32_t maxHeight = 0;
    int maxSmooth = 0;
    for (int frame = 0; frame < 5000; ++frame) {
        stirAsTheDemo(*f);
        f->update();
        for (int k = 0; k < 2; ++k) {
            for (const auto& row : f->heightBuf[k]) {
                for (int32_t v : row)
                    maxHeight = std::max(maxHeight, std::abs(v));
            }
        }
        for (const auto& row : f->smoothHeight) {
            for (int16_t v : row)
                maxSmooth = std::max(maxSmooth, std::abs(int{v}));
        }
        ASSERT_LE(maxHeight, 256) << "frame " << frame;
        ASSERT_LE(maxSmooth, 64) << "frame " << frame;
    }
    EXPECT_GE(maxHeight, 32); // the water does move
    EXPECT_GE(maxSmooth, 3);
}

} // namespace
