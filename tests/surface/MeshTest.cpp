// The surface mesh: fixed positions and base texture coordinates, heights, slopes with their
// border rules, neighbour sums, normals and both drawn texture-coordinate sets.
//
// Floats are compared exactly. Where a decimal in a comment has seven digits, the literal in the
// check is the float the computation gives, written out to nine digits.
#include "DemoStirring.h"
#include "LiteralSurface.h"
#include "SurfaceGrids.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <random>
#include <utility>

using surfacetest::freshSurface;

namespace {

constexpr int N = dmFlotte::kMesh;

using Element = std::pair<int, int>;
using Pairs = std::map<Element, std::pair<float, float>>;

// Every element of the block: the listed ones hold their (x, y), all others (0, 0).
template <typename Get>::testing::AssertionResult blockIs(Get get, const Pairs& expected) {
    // At most 10 differing elements are listed in the message, but every difference is counted in
    // the total.
    int mismatches = 0;
    ::testing::AssertionResult result = ::testing::AssertionFailure();
    for (int r = 0; r < N; ++r) {
        for (int c = 0; c < N; ++c) {
            const auto it = expected.find({r, c});
            const std::pair<float, float> want =
                it == expected.end() ? std::pair{0.0f, 0.0f} : it->second;
            const std::pair<float, float> got = get(r, c);
            if (got != want && ++mismatches <= 10) {
                result << " (" << r << ", " << c << ")=(" << got.first << ", " << got.second
                       << ") want (" << want.first << ", " << want.second << ")";
            }
        }
    }
    if (mismatches == 0) return ::testing::AssertionSuccess();
    return result << " [" << mismatches << " elements differ]";
}

auto slopeOf(const dmFlotte& f) {
    // The lambda holds a reference, so f has to outlive the returned getter.
    return [&f](int r, int c) { return std::pair{f.slope[r][c].x, f.slope[r][c].y}; };
}
auto slopeSumOf(const dmFlotte& f) {
    return [&f](int r, int c) { return std::pair{f.slopeSum[r][c].x, f.slopeSum[r][c].y}; };
}

void expectNormal(const dmFlotte& f, int r, int c, float x, float y, float z) {
    SCOPED_TRACE(::testing::Message() << "element (" << r << ", " << c << ")");
    EXPECT_EQ(f.normal[r][c].x, x);
    EXPECT_EQ(f.normal[r][c].y, y);
    EXPECT_EQ(f.normal[r][c].z, z);
}

// A flat element has an upright normal, texture coordinates equal to its base coordinates and
// normal coordinates at the texture centre.
void expectFlatNormal(const dmFlotte& f, int r, int c) {
    SCOPED_TRACE(::testing::Message() << "element (" << r << ", " << c << ")");
    EXPECT_EQ(f.normal[r][c].x, 0.0f);
    EXPECT_EQ(f.normal[r][c].y, 0.0f);
    EXPECT_EQ(f.normal[r][c].z, 1.0f);
    EXPECT_EQ(f.shiftedTexCoord[r][c].s, f.gridTexCoord[r][c].s);
    EXPECT_EQ(f.shiftedTexCoord[r][c].t, f.gridTexCoord[r][c].t);
    EXPECT_EQ(f.normalTexCoord[r][c].s, 0.5f);
    EXPECT_EQ(f.normalTexCoord[r][c].t, 0.5f);
}

// The normals of the three slope sums a single raised point produces.
constexpr float kDiag = 0.680413783f;  // 0.6804138 for a sum of (0.1, 0.1)
constexpr float kDiagZ = 0.272165507f; // 0.2721655
// For a sum along one axis, len = sqrt(0.0116) = 0.1077033, which gives 0.1 / len = 0.9284767 and
// 0.04 / len = 0.3713907.
constexpr float kEdge = 0.928476691f;  // 0.9284767 for a sum of (-0.1, 0) or (0, -0.1)
constexpr float kEdgeZ = 0.371390671f; // 0.3713907

// ---------------------------------------------------------------------------------------------
// Fixed parts.

struct PositionCase {
    int i, j;
    float x, y;
};

class Positions : public ::testing::TestWithParam<PositionCase> {};

TEST_P(Positions, XFromTheRowOver6Point5AndYFromTheColumnOver7Point5AroundIndex23) {
    // The expected values are (i - 23) / 6.5 and (j - 23) / 7.5. For i = 0 that is -23 / 6.5 =
    // -3.5384614, and for j = 49 it is 26 / 7.5 = 3.4666667.
    const auto [i, j, x, y] = GetParam();
    auto f = freshSurface();
    EXPECT_EQ(f->vertexPos[i][j].x, x);
    EXPECT_EQ(f->vertexPos[i][j].y, y);
    // Raising the element's own height before the rebuild shows that build leaves x and y alone.
    f->smoothHeight[i + 1][j + 1] = 500;
    f->build(); // only z changes per frame
    EXPECT_EQ(f->vertexPos[i][j].x, x);
    EXPECT_EQ(f->vertexPos[i][j].y, y);
}

INSTANTIATE_TEST_SUITE_P(Table, Positions,
                         ::testing::Values(PositionCase{0, 0, -3.5384614f, -3.0666666f},
                                           PositionCase{23, 23, 0.0f, 0.0f},
                                           // 0.3076923 and 0.2666667
                                           PositionCase{25, 25, 0.307692319f, 0.266666681f},
                                           PositionCase{49, 49, 4.0f, 3.4666667f},
                                           PositionCase{0, 49, -3.5384614f, 3.4666667f}));

struct TexCase {
    int i, j;
    float s, t;
};

class BaseTexCoords : public ::testing::TestWithParam<TexCase> {};

TEST_P(BaseTexCoords, IndexTimesTheFloatNearestToOneOver49) {
    // For example, i = 24 gives 24 times the float nearest 1 / 49, which is 0.48979592, while i =
    // 49 lands exactly on 1.
    const auto [i, j, s, t] = GetParam();
    auto f = freshSurface();
    EXPECT_EQ(f->gridTexCoord[i][j].s, s);
    EXPECT_EQ(f->gridTexCoord[i][j].t, t);
}

INSTANTIATE_TEST_SUITE_P(Table, BaseTexCoords,
                         ::testing::Values(TexCase{0, 0, 0.0f, 0.0f},
                                           TexCase{24, 0, 0.48979592f, 0.0f},
                                           TexCase{49, 49, 1.0f, 1.0f},
                                           // 0.4897959 and 0.5102041
                                           TexCase{24, 25, 0.489795923f, 0.510204077f}));

// ---------------------------------------------------------------------------------------------
// Heights.

struct HeightCase {
    int16_t height;
    float z;
};

class Heights : public ::testing::TestWithParam<HeightCase> {};

TEST_P(Heights, SmoothedHeightOver100WithTroughsFlattened) {
    const auto [height, z] = GetParam();
    auto f = freshSurface();
    // Grid element (13, 41) feeds mesh element (12, 40) because of the one-element offset.
    f->smoothHeight[13][41] = height;
    f->build();
    EXPECT_EQ(f->vertexPos[12][40].z, z);
}

INSTANTIATE_TEST_SUITE_P(Table, Heights,
                         ::testing::Values(HeightCase{-32768, 0.0f}, HeightCase{-7, 0.0f},
                                           HeightCase{-1, 0.0f}, HeightCase{0, 0.0f},
                                           HeightCase{1, 0.01f}, HeightCase{33, 0.33f},
                                           HeightCase{100, 1.0f}, HeightCase{250, 2.5f},
                                           HeightCase{32767, 327.67f}));

TEST(Heights, TheBlockTakesTheInteriorOfTheSmoothedGridAndNothingElse) {
    auto f = freshSurface();
    for (int r = 0; r < dmFlotte::kGrid; ++r) {
        for (int c = 0; c < dmFlotte::kGrid; ++c) {
            const bool interior = r >= 1 && r <= 50 && c >= 1 && c <= 50;
            // The border is set to 9999 so that any read outside rows and columns 1 to 50 shows up
            // as a wrong z. The interior value r * 100 + c names its source.
            f->smoothHeight[r][c] = static_cast<int16_t>(interior ? r * 100 + c : 9999);
        }
    }
    f->build();
    for (int i = 0; i < N; ++i) {
        for (int j = 0; j < N; ++j) {
            // For example, mesh element (0, 0) reads grid (1, 1), which holds 101, and so becomes
            // 1.01.
            ASSERT_EQ(f->vertexPos[i][j].z, static_cast<float>((i + 1) * 100 + j + 1) / 100.0f)
                << i << ", " << j;
        }
    }
}

// ---------------------------------------------------------------------------------------------
// Flat and level water.

class StillWater : public ::testing::TestWithParam<int16_t> {};

TEST_P(StillWater, GivesUprightNormalsAndUnshiftedCoordinates) {
    auto f = freshSurface();
    // Build once from a disturbed surface first: nothing of it may survive.
    f->smoothHeight[20][20] = 3000;
    f->smoothHeight[50][50] = -3000;
    f->smoothHeight[1][50] = 1234;
    f->build();
    for (int r = 1; r <= 50; ++r) {
        for (int c = 1; c <= 50; ++c)
            f->smoothHeight[r][c] = GetParam();
    }
    f->build();
    EXPECT_TRUE(blockIs(slopeOf(*f), {}));
    EXPECT_TRUE(blockIs(slopeSumOf(*f), {}));
    for (int r = 0; r < N; ++r) {
        for (int c = 0; c < N; ++c) {
            expectFlatNormal(*f, r, c);
            // Stops at the first bad element rather than reporting up to 2500 failing ones.
            if (::testing::Test::HasFailure()) return;
        }
    }
}

// Flat: every height at most 0; level: every height the same positive value.
INSTANTIATE_TEST_SUITE_P(Heights, StillWater,
                         ::testing::Values(int16_t{0}, int16_t{-5}, int16_t{-32768}, int16_t{7},
                                           int16_t{250}, int16_t{32767}));

// ---------------------------------------------------------------------------------------------
// A single raised point.

TEST(RaisedPoint, InTheMiddle) {
    auto f = freshSurface();
    // Slope (24, 25).x is (0 - 1) * 0.1 = -0.1, slope (25, 24).y is likewise -0.1, and slope (25,
    // 25) is (0.1, 0.1). Each neighbour's sum then picks these up.
    f->smoothHeight[26][26] = 100; // base point (25, 25) at z = 1
    f->build();
    EXPECT_EQ(f->vertexPos[25][25].z, 1.0f);
    EXPECT_TRUE(
        blockIs(slopeOf(*f),
                {{{24, 25}, {-0.1f, 0.0f}}, {{25, 24}, {0.0f, -0.1f}}, {{25, 25}, {0.1f, 0.1f}}}));
    EXPECT_TRUE(blockIs(slopeSumOf(*f), {{{24, 25}, {0.1f, 0.1f}},
                                         {{25, 24}, {0.1f, 0.1f}},
                                         {{25, 26}, {0.1f, 0.1f}},
                                         {{26, 25}, {0.1f, 0.1f}},
                                         {{24, 24}, {-0.1f, -0.1f}},
                                         {{25, 25}, {-0.1f, -0.1f}},
                                         {{23, 25}, {-0.1f, 0.0f}},
                                         {{24, 26}, {-0.1f, 0.0f}},
                                         {{25, 23}, {0.0f, -0.1f}},
                                         {{26, 24}, {0.0f, -0.1f}}}));
    for (auto [r, c] : {Element{24, 25}, Element{25, 24}, Element{25, 26}, Element{26, 25}}) {
        expectNormal(*f, r, c, kDiag, kDiag, kDiagZ);
        // 0.5 + 0.6804138 * 0.45 = 0.8061862.
        EXPECT_EQ(f->normalTexCoord[r][c].s, 0.8061862f);
        EXPECT_EQ(f->normalTexCoord[r][c].t, 0.8061862f);
    }
    for (auto [r, c] : {Element{24, 24}, Element{25, 25}}) {
        expectNormal(*f, r, c, -kDiag, -kDiag, kDiagZ);
        EXPECT_EQ(f->normalTexCoord[r][c].s, 0.1938138f);
        EXPECT_EQ(f->normalTexCoord[r][c].t, 0.1938138f);
    }
    for (auto [r, c] : {Element{23, 25}, Element{24, 26}}) {
        expectNormal(*f, r, c, -kEdge, 0.0f, kEdgeZ);
        EXPECT_EQ(f->normalTexCoord[r][c].s, 0.0821855068f); // 0.0821855
        EXPECT_EQ(f->normalTexCoord[r][c].t, 0.5f);
    }
    for (auto [r, c] : {Element{25, 23}, Element{26, 24}}) {
        expectNormal(*f, r, c, 0.0f, -kEdge, kEdgeZ);
        EXPECT_EQ(f->normalTexCoord[r][c].s, 0.5f);
        EXPECT_EQ(f->normalTexCoord[r][c].t, 0.0821855068f);
    }
    // Against a base of (0.4897959, 0.5102041).
    EXPECT_EQ(f->shiftedTexCoord[24][25].s, 0.5238166f);
    EXPECT_EQ(f->shiftedTexCoord[24][25].t, 0.544224739f); // 0.5442247
    for (int r = 0; r < N; ++r) {
        for (int c = 0; c < N; ++c) {
            if (f->slopeSum[r][c].x == 0.0f && f->slopeSum[r][c].y == 0.0f) {
                expectFlatNormal(*f, r, c); // (26, 26) among them
            }
        }
    }
}

TEST(RaisedPoint, OnTheFirstRowTheBorderSumIsTheElementsOwnSlope) {
    auto f = freshSurface();
    f->smoothHeight[1][11] = 100; // base point (0, 10)
    f->build();
    // Element (0, 9) sees the step to its right only: y = (0 - 1) * 0.1. Row 0 of the sums is
    // copied from these slopes.
    EXPECT_TRUE(blockIs(slopeOf(*f), {{{0, 10}, {0.1f, 0.1f}}, {{0, 9}, {0.0f, -0.1f}}}));
    EXPECT_EQ(f->slopeSum[0][10].x, 0.1f);
    EXPECT_EQ(f->slopeSum[0][10].y, 0.1f);
    EXPECT_EQ(f->slopeSum[0][9].x, 0.0f);
    EXPECT_EQ(f->slopeSum[0][9].y, -0.1f);
    expectNormal(*f, 0, 9, 0.0f, -kEdge, kEdgeZ);
    expectNormal(*f, 0, 10, kDiag, kDiag, kDiagZ);
    // Below the border, (1, 10) sums the slope above it and its other zero neighbours.
    EXPECT_EQ(f->slopeSum[1][10].x, 0.1f);
    EXPECT_EQ(f->slopeSum[1][10].y, 0.1f);
}

TEST(RaisedPoint, OnTheLastRowTheSlopeRepeatsTheRowAbove) {
    auto f = freshSurface();
    f->smoothHeight[50][11] = 100; // base point (49, 10)
    f->build();
    // Row 48 sees the step up to row 49; row 49 repeats row 48 instead of its own slope.
    EXPECT_TRUE(blockIs(slopeOf(*f), {{{48, 10}, {-0.1f, 0.0f}}, {{49, 10}, {-0.1f, 0.0f}}}));
    EXPECT_EQ(f->slopeSum[49][10].x, -0.1f);
    EXPECT_EQ(f->slopeSum[49][10].y, 0.0f);
    expectNormal(*f, 49, 10, -kEdge, 0.0f, kEdgeZ);
}

TEST(RaisedPoint, InTheLastColumnOnlyTheSlopeToItsLeftSeesItAndInTheCornerNothingDoes) {
    auto f = freshSurface();
    f->smoothHeight[20][50] = 100; // base point (19, 49)
    // The corner point checks that an element whose only raised neighbour is the corner stays
    // flat.
    f->smoothHeight[50][50] = 100; // base point (49, 49), the corner
    f->build();
    // Slopes are computed up to row and column 48 only; column 49 repeats column 48. The
    // corner's height enters no computed slope.
    EXPECT_TRUE(blockIs(slopeOf(*f), {{{19, 48}, {0.0f, -0.1f}}, {{19, 49}, {0.0f, -0.1f}}}));
    EXPECT_EQ(f->vertexPos[49][49].z, 1.0f);
    expectFlatNormal(*f, 49, 49);
    expectNormal(*f, 19, 49, 0.0f, -kEdge, kEdgeZ);
}

TEST(Build, TheThirdComponentsFollowTheRowCopies) {
    auto f = freshSurface();
    f->smoothHeight[10][10] = 321;
    f->build();
    for (int r = 0; r < N; ++r) {
        for (int c = 0; c < N; ++c) {
            // build writes no z of its own. These checks expect the slope's z at 0.01 everywhere,
            // as the surface starts with it.
            ASSERT_EQ(f->slope[r][c].z, 0.01f) << r << ", " << c;
            // The border rows of the sums are copied whole from the slopes, the rest never set.
            ASSERT_EQ(f->slopeSum[r][c].z, (r == 0 || r == N - 1) ? 0.01f : 0.0f) << r << ", " << c;
        }
    }
}

TEST(Build, WritesNothingOutsideTheBlock) {
    auto f = freshSurface();
    // Two surfaces in the same starting state, one built by the object's code and one by the
    // literal version.
    auto g = freshSurface();
    // A fixed seed keeps the random heights the same on every run.
    std::mt19937 rng(7);
    // The whole grid is filled, border included, so a read or write outside the block would make
    // the arrays differ.
    std::uniform_int_distribution<int> h(-32768, 32767);
    for (auto& row : f->smoothHeight) {
        for (auto& v : row)
            v = static_cast<int16_t>(h(rng));
    }
    std::memcpy(g->smoothHeight, f->smoothHeight, sizeof f->smoothHeight);
    f->build();
    literal::build(*g);
    // The literal version touches only the block, so whole arrays must agree.
    EXPECT_EQ(std::memcmp(f->vertexPos, g->vertexPos, sizeof f->vertexPos), 0);
    EXPECT_EQ(std::memcmp(f->slope, g->slope, sizeof f->slope), 0);
    EXPECT_EQ(std::memcmp(f->slopeSum, g->slopeSum, sizeof f->slopeSum), 0);
    EXPECT_EQ(std::memcmp(f->normal, g->normal, sizeof f->normal), 0);
    EXPECT_EQ(std::memcmp(f->shiftedTexCoord, g->shiftedTexCoord, sizeof f->shiftedTexCoord), 0);
    EXPECT_EQ(std::memcmp(f->normalTexCoord, g->normalTexCoord, sizeof f->normalTexCoord), 0);
    EXPECT_EQ(std::memcmp(f->gridTexCoord, g->gridTexCoord, sizeof f->gridTexCoord), 0);
    EXPECT_EQ(std::memcmp(f->smoothHeight, g->smoothHeight, sizeof f->smoothHeight), 0);
}

// Against the literal version, bit for bit, over many random and stirred surfaces.
TEST(Build, MatchesTheLiteralVersionOnRandomAndStirredSurfaces) {
    auto f = freshSurface();
    auto g = freshSurface();
    std::mt19937 rng(11);
    auto compare = [&](int round) {
        // Only the heights are copied. Every other array carries over from the previous round on
        // both sides, so earlier state has to match as well.
        std::memcpy(g->smoothHeight, f->smoothHeight, sizeof f->smoothHeight);
        f->build();
        literal::build(*g);
        ASSERT_EQ(std::memcmp(f->vertexPos, g->vertexPos, sizeof f->vertexPos), 0) << round;
        ASSERT_EQ(std::memcmp(f->slope, g->slope, sizeof f->slope), 0) << round;
        ASSERT_EQ(std::memcmp(f->slopeSum, g->slopeSum, sizeof f->slopeSum), 0) << round;
        ASSERT_EQ(std::memcmp(f->normal, g->normal, sizeof f->normal), 0) << round;
        ASSERT_EQ(std::memcmp(f->shiftedTexCoord, g->shiftedTexCoord, sizeof f->shiftedTexCoord), 0)
            << round;
        ASSERT_EQ(std::memcmp(f->normalTexCoord, g->normalTexCoord, sizeof f->normalTexCoord), 0)
            << round;
    };
    for (int round = 0; round < 30; ++round) {
        // Rounds 0 to 9 draw heights within ±40, rounds 10 to 19 within ±3000 and rounds 20 to 29
        // across the full int16 range. This reaches both narrow-lane and wide inputs.
        const int spread = round < 10 ? 40 : round < 20 ? 3000 : 32767;
        std::uniform_int_distribution<int> h(-spread, spread);
        for (auto& row : f->smoothHeight) {
            for (auto& v : row)
                v = static_cast<int16_t>(std::clamp(h(rng), -32768, 32767));
        }
        compare(round);
    }
    // The demo's own surfaces.
    for (auto& row : f->smoothHeight) {
        for (auto& v : row)
            v = 0;
    }
    // 600 frames of the demo's stirring and update, compared every 20th frame: frames 19, 39 and
    // so on up to 599, reported as rounds 1019 to 1599.
    for (int frame = 0; frame < 600; ++frame) {
        stirAsTheDemo(*f);
        f->update();
        if (frame % 20 == 19) compare(1000 + frame);
    }
}

} // namespace
