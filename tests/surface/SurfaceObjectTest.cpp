// The water surface as an object: what construction leaves for every mode, the time stamp, the
// period timer, and release of the image buffers.
#include "SurfaceGrids.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <memory>

using surfacetest::freshSurface;
using surfacetest::gridIs;

namespace {

class Construction : public ::testing::TestWithParam<int> {};

TEST_P(Construction, EveryModeGivesTheSameFlatSurface) {
    auto f = freshSurface(GetParam());
    EXPECT_FALSE(f->fineMesh);
    EXPECT_TRUE(f->drawStrips);
    EXPECT_EQ(f->texturing, 1);
    EXPECT_EQ(f->wavePhase, 0);
    EXPECT_EQ(f->texWidth[0], 256);
    EXPECT_EQ(f->texWidth[1], 1024);
    EXPECT_EQ(f->texHeight[0], 256);
    EXPECT_EQ(f->texHeight[1], 1024);
    EXPECT_NE(f->texImage[0], nullptr);
    EXPECT_NE(f->texImage[1], nullptr);
    EXPECT_EQ(f->oldHeight, &f->heightBuf[0]);
    EXPECT_EQ(f->newHeight, &f->heightBuf[1]);
    EXPECT_TRUE(gridIs(f->heightBuf[0], {}));
    EXPECT_TRUE(gridIs(f->heightBuf[1], {}));
    EXPECT_TRUE(gridIs(f->smoothHeight, {}));
}

TEST_P(Construction, OnlyTheFixedMeshDataIsSet) {
    auto f = freshSurface(GetParam());
    const dmVec3 zero3{0, 0, 0};
    for (int r = 0; r < dmFlotte::kMeshRoom; ++r) {
        for (int c = 0; c < dmFlotte::kMeshRoom; ++c) {
            const bool block = r < dmFlotte::kMesh && c < dmFlotte::kMesh;
            SCOPED_TRACE(::testing::Message() << "element (" << r << ", " << c << ")");
            // Positions: x and y in the block (checked by the mesh suite), z 0.
            EXPECT_EQ(f->vertexPos[r][c].z, 0.0f);
            if (!block) {
                EXPECT_EQ(std::memcmp(&f->vertexPos[r][c], &zero3, sizeof zero3), 0);
                EXPECT_EQ(f->gridTexCoord[r][c].s, 0.0f);
                EXPECT_EQ(f->gridTexCoord[r][c].t, 0.0f);
            }
            EXPECT_EQ(f->slope[r][c].x, 0.0f);
            EXPECT_EQ(f->slope[r][c].y, 0.0f);
            EXPECT_EQ(f->slope[r][c].z, block ? 0.01f : 0.0f);
            EXPECT_EQ(std::memcmp(&f->slopeSum[r][c], &zero3, sizeof zero3), 0);
            EXPECT_EQ(std::memcmp(&f->normal[r][c], &zero3, sizeof zero3), 0);
            EXPECT_EQ(f->shiftedTexCoord[r][c].s, 0.0f);
            EXPECT_EQ(f->shiftedTexCoord[r][c].t, 0.0f);
            EXPECT_EQ(f->normalTexCoord[r][c].s, 0.0f);
            EXPECT_EQ(f->normalTexCoord[r][c].t, 0.0f);
            if (::testing::Test::HasFailure()) return;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Modes, Construction, ::testing::Values(0, 1, 2, -1));

// ---------------------------------------------------------------------------------------------
// The time stamp: hundredths of a second times 1000 in unsigned 32 bits, divided by 100.

struct StampCase {
    uint32_t ticks;
    float stamp;
};

class TimeStamp : public ::testing::TestWithParam<StampCase> {};

TEST_P(TimeStamp, MillisecondsAtTenMillisecondResolutionWrappingAfter4294968Ticks) {
    EXPECT_EQ(dmFlotteStampFromTicks(GetParam().ticks), GetParam().stamp);
}

INSTANTIATE_TEST_SUITE_P(
    Table, TimeStamp,
    ::testing::Values(StampCase{0, 0.0f}, StampCase{1, 10.0f}, StampCase{100, 1000.0f},
                      StampCase{1677721, 16777210.0f}, // still exact in a float
                      StampCase{4294967, 42949670.0f}, // the last tick before the product wraps
                      StampCase{4294968, 7.0f},        // 4294968000 - 2^32 = 704, / 100
                      StampCase{4294969, 17.0f},       // 1704 / 100
                      StampCase{0xFFFFFFFFu, 42949664.0f})); // 4294966296 / 100, rounded to float

TEST(TimeStamp, ComesFromTheProcessorClockInWholeHundredths) {
    const float a = dmFlotteTimeStamp();
    volatile double sink = 0;
    for (int i = 0; i < 2000000; ++i)
        sink = sink + std::sqrt(static_cast<double>(i));
    const float b = dmFlotteTimeStamp();
    EXPECT_LE(a, b);
    EXPECT_EQ(std::fmod(a, 10.0f), 0.0f);
    EXPECT_EQ(std::fmod(b, 10.0f), 0.0f);
}

// ---------------------------------------------------------------------------------------------
// The period timer.

TEST(PeriodTimer, StartsOneHundredMillisecondsBeforeConstruction) {
    const float before = dmFlotteTimeStamp();
    auto f = freshSurface();
    const float after = dmFlotteTimeStamp();
    EXPECT_GE(f->benchLast, before);
    EXPECT_LE(f->benchLast, after);
    EXPECT_EQ(f->benchStart, f->benchLast - 100.0f);
}

TEST(PeriodTimer, InTheTickOfConstructionPeriod100HasElapsedAndPeriod100Point5HasNot) {
    // The clock advances in 10 ms steps of processor time; repeat until a construction and the
    // calls after it fall into one step.
    int sameTick = 0;
    for (int attempt = 0; attempt < 200 && sameTick < 3; ++attempt) {
        const float t0 = dmFlotteTimeStamp();
        auto f = freshSurface();
        const bool r1005 = f->bench(100.5f);
        const bool r100 = f->bench(100.0f);
        const float t1 = dmFlotteTimeStamp();
        if (t0 != t1) continue;
        ++sameTick;
        EXPECT_EQ(f->benchLast, t0);
        EXPECT_FALSE(r1005);
        EXPECT_TRUE(r100);
    }
    EXPECT_GE(sameTick, 1) << "never managed to stay within one clock tick";
}

TEST(PeriodTimer, BenchAlwaysStoresItsStampAndNexttimeTakesIt) {
    auto f = freshSurface();
    // A period that cannot have elapsed: bench says no, but still records its stamp.
    f->benchStart = 1.0e9f;
    f->benchLast = -1.0f;
    const float before = dmFlotteTimeStamp();
    EXPECT_FALSE(f->bench(0.0f));
    const float after = dmFlotteTimeStamp();
    EXPECT_GE(f->benchLast, before);
    EXPECT_LE(f->benchLast, after);
    // nexttime starts the next period at that stamp, not at its own moment.
    const float taken = f->benchLast;
    f->nexttime();
    EXPECT_EQ(f->benchStart, taken);
    EXPECT_EQ(f->benchLast, taken);
    EXPECT_TRUE(f->bench(0.0f)); // the clock does not run backwards
}

TEST(PeriodTimer, APeriodThatIsNotANumberNeverElapses) {
    auto f = freshSurface();
    f->benchLast = -1.0f;
    EXPECT_FALSE(f->bench(std::numeric_limits<float>::quiet_NaN()));
    EXPECT_NE(f->benchLast, -1.0f);
    f->benchStart = std::numeric_limits<float>::quiet_NaN();
    EXPECT_FALSE(f->bench(0.0f));
}

// ---------------------------------------------------------------------------------------------

TEST(Destruction, ReleasesEachBufferOnceAndToleratesNullBuffers) {
    // Under AddressSanitizer a double or mismatched release, or a leak, fails this test.
    for (int missing = 0; missing < 3; ++missing) {
        auto* f = new dmFlotte(0);
        if (missing < 2) {
            delete[] f->texImage[missing];
            f->texImage[missing] = nullptr;
        }
        f->texturing = 0;
        delete f;
    }
}

} // namespace
