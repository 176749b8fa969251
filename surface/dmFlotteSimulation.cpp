// The ripple simulation: disturbances, the damped wave step and the smoothing into 16 bits.
//
// Heights are 32-bit signed without saturation. Every sum and difference is formed in uint32_t
// and converted back, so a height that leaves the int32 range wraps instead of being undefined;
// right shifts of negative int32 values are arithmetic (C++20).
#include "dmFlotte.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <numbers>
#include <utility>

namespace {

constexpr int G = dmFlotte::kGrid; // 52
constexpr int kLast = G - 2;       // 50, the last interior row and column

inline int32_t wrapSub(int32_t a, int32_t b) {
    return static_cast<int32_t>(static_cast<uint32_t>(a) - static_cast<uint32_t>(b));
}

// Row or column index chosen by setWave: the coordinate's span 0..1 covers the grid once.
// The raw index trunc(v) + 26 is brought into 0..50 by taking 50 off while it is above 50 and
// then adding 50 while it is below 0. That loop is computed in closed form here, for any size:
// above 50 it ends in 1..50, below 0 in 0..49. Values too large for int are whole numbers, and
// fmod is exact, so they wrap exactly as a loop on the true integer would. A coordinate that is
// not a number or infinite names no cell; it yields the border index 0, which has no effect.
int setWaveIndex(float coord) {
    const float v = (coord - 0.5f) * 2.0f * 25.0f;
    if (!std::isfinite(v)) return 0;
    int raw;
    bool above;
    if (std::fabs(v) < 1.0e9f) {
        raw = static_cast<int>(v) + 26;
        above = raw > kLast;
        if (raw >= 0 && !above) return raw;
    } else {
        // |v| >= 1e9: the raw index is far outside 0..50; only its sign and residue matter.
        raw = static_cast<int>(std::fmod(static_cast<double>(v), 50.0)) + 26; // -23..75
        above = v > 0.0f;
    }
    if (above) return ((raw - 1) % 50 + 50) % 50 + 1;
    return (raw % 50 + 50) % 50;
}

// Row or column index chosen by runWave from cos or sin (taken in double) times 25, clamped to
// 0..50. Any finite angle gives a finite product; a non-finite angle gives NaN, which names no
// cell and yields the border index 0 (where the clamp would send a huge negative value).
int runWaveIndex(double scaled) {
    if (std::isnan(scaled)) return 0;
    int r = static_cast<int>(scaled) + 26;
    if (r > kLast) r = kLast;
    if (r < 0) r = 0;
    return r;
}

constexpr int kBegin = 1 * G + 1;           // [1][1]
constexpr int kEnd = kLast * G + kLast + 1; // one past [50][50]

// The passes below run flat from [1][1] to [50][50]. Besides the interior they compute the
// border cells between the rows, [r][51] and [r+1][0]; every caller puts those back. All reads
// stay inside the 52 x 52 array: [0][1] .. [51][51].

// The step of the recurrence for every interior cell of `o` from the neighbours in `n`. With
// kFirstSmoothingPass, also the first smoothing pass of `n` into `s`: the smoothing after a step
// reads the state the step read (and did not change), so both share one pass over the cells.
template <bool kFirstSmoothingPass>
void stepCells(int32_t* __restrict o, const int32_t* __restrict n, int16_t* __restrict s) {
    for (int k = kBegin; k < kEnd; ++k) {
        // Sums in uint32_t wrap exactly like the 32-bit sums they stand for, in any grouping;
        // the cell below and the cell to the right enter both the step and the smoothing.
        const auto below = static_cast<uint32_t>(n[k + G]);
        const auto right = static_cast<uint32_t>(n[k + 1]);
        const uint32_t belowRight = below + right;
        const uint32_t sum =
            static_cast<uint32_t>(n[k - G]) + static_cast<uint32_t>(n[k - 1]) + belowRight;
        const int32_t v = wrapSub(static_cast<int32_t>(sum) >> 1, o[k]);
        o[k] = wrapSub(v, v >> 4);
        if constexpr (kFirstSmoothingPass) {
            // 3 n[k] + 2 n[k+G] + 2 n[k+1] + n[k+G+1]
            const auto self = static_cast<uint32_t>(n[k]);
            const uint32_t part = self + belowRight;
            const uint32_t weighted = part + part + self + static_cast<uint32_t>(n[k + G + 1]);
            s[k] = static_cast<int16_t>(static_cast<int32_t>(weighted) >> 3);
        }
    }
}

// The first smoothing pass alone, from the 32-bit state; the low 16 bits are kept.
void firstSmoothingPass(const int32_t* __restrict f, int16_t* __restrict s) {
    for (int k = kBegin; k < kEnd; ++k) {
        const uint32_t weighted =
            3u * static_cast<uint32_t>(f[k]) + 2u * static_cast<uint32_t>(f[k + G]) +
            2u * static_cast<uint32_t>(f[k + 1]) + static_cast<uint32_t>(f[k + G + 1]);
        s[k] = static_cast<int16_t>(static_cast<int32_t>(weighted) >> 3);
    }
}

// Border copies after the step: row 1 into rows 0 and 51 (row 1, not row 50), whole rows; then
// column 1 into both border columns for rows 0..50. Row 51 is left out, so [51][51] keeps the
// [1][51] from before the step, which the flat pass overwrote and the caller passes back in.
void copyBorders(int32_t* o, int32_t cornerBeforeStep) {
    o[1 * G + 51] = cornerBeforeStep;
    std::memcpy(&o[0], &o[1 * G], G * sizeof(int32_t));
    std::memcpy(&o[51 * G], &o[1 * G], G * sizeof(int32_t));
    for (int r = 0; r <= kLast; ++r) {
        o[r * G + 0] = o[r * G + 1];
        o[r * G + 51] = o[r * G + 1];
    }
}

// The border columns of the smoothed grid are never written by the smoothing: column 51 is
// read by the passes and column 0 by nobody. The flat passes overwrite them; they are kept here
// and put back, column 51 after every pass and column 0 at the end.
struct SmoothBorder {
    int16_t right[G];
    int16_t left[G];

    explicit SmoothBorder(const int16_t* s) {
        for (int r = 0; r < G; ++r) {
            right[r] = s[r * G + 51];
            left[r] = s[r * G + 0];
        }
    }
    // Column 51, which the next pass reads.
    void restoreRead(int16_t* s) const {
        for (int r = 1; r <= kLast; ++r)
            s[r * G + 51] = right[r];
    }
    void restore(int16_t* s) const {
        for (int r = 1; r <= kLast; ++r) {
            s[r * G + 51] = right[r];
            s[r * G + 0] = left[r];
        }
    }
};

// The three further smoothing passes, in place. A cell reads only cells below it or to its
// right, which the ascending order has not rewritten yet, so each pass equals a simultaneous
// update. The weights sum to 8, so a result lies between the smallest and the largest value read
// and stays in the 16-bit range. When every value the passes read (rows 1..51, columns 1..51)
// lies in -4096..4095, even the weighted sum fits 16 bits and the passes run on 16-bit lanes;
// otherwise the sums are formed in 32 bits. The results are the same.
void laterSmoothingPasses(int16_t* __restrict s, const SmoothBorder& border) {
    int16_t lo = 0;
    int16_t hi = 0;
    for (int k = 1 * G; k < G * G; ++k) {
        lo = s[k] < lo ? s[k] : lo;
        hi = s[k] > hi ? s[k] : hi;
    }
    const bool narrow = lo >= -4096 && hi <= 4095;
    for (int pass = 0; pass < 3; ++pass) {
        if (narrow) {
            for (int k = kBegin; k < kEnd; ++k) {
                // 3a + 2b + 2c + d as 2(a + b + c) + a + d, in 16-bit lanes.
                const auto a = static_cast<uint16_t>(s[k]);
                const auto b = static_cast<uint16_t>(s[k + G]);
                const auto c = static_cast<uint16_t>(s[k + 1]);
                const auto d = static_cast<uint16_t>(s[k + G + 1]);
                const auto abc = static_cast<uint16_t>(a + b + c);
                const auto sum = static_cast<uint16_t>(abc + abc + a + d);
                s[k] = static_cast<int16_t>(static_cast<int16_t>(sum) >> 3);
            }
        } else {
            for (int k = kBegin; k < kEnd; ++k) {
                const int32_t sum = 3 * s[k] + 2 * s[k + G] + 2 * s[k + 1] + s[k + G + 1];
                s[k] = static_cast<int16_t>(sum >> 3);
            }
        }
        if (pass < 2) border.restoreRead(s);
    }
    border.restore(s);
}

} // namespace

void dmFlotte::init_Flot() {
    std::memset(*oldHeight, 0, sizeof(HeightGrid));
    std::memset(*newHeight, 0, sizeof(HeightGrid));
}

void dmFlotte::setWave(float x, float y, int depth) {
    const int r = setWaveIndex(x);
    const int c = setWaveIndex(y);
    (*oldHeight)[r][c] = wrapSub((*oldHeight)[r][c], depth);
}

void dmFlotte::runWave(float startAngle, float rowRate, float colRate, int depth) {
    const float theta =
        static_cast<float>(static_cast<double>(wavePhase) * std::numbers::pi * 0.0009765625);
    const float rowAngle = startAngle + theta * rowRate;
    const float colAngle = startAngle + theta * colRate;
    const int r = runWaveIndex(std::cos(static_cast<double>(rowAngle)) * 25.0);
    const int c = runWaveIndex(std::sin(static_cast<double>(colAngle)) * 25.0);
    (*oldHeight)[r][c] = wrapSub((*oldHeight)[r][c], depth);
}

void dmFlotte::randomWave() {
    // Three draws, in this order.
    const int r = static_cast<int>(random() % 50) + 1;
    const int c = static_cast<int>(random() % 50) + 1;
    const int depth = static_cast<int>(random() % 128);
    (*oldHeight)[r][c] = wrapSub((*oldHeight)[r][c], depth);
}

void dmFlotte::update() {
    wavePhase = static_cast<int32_t>((static_cast<uint32_t>(wavePhase) + 2u) & 1023u);
    // The step (_new_Flot) and the smoothing (_Lisse_Flot), with the step and the first
    // smoothing pass in one pass over the cells.
    int16_t* const s = &smoothHeight[0][0];
    const SmoothBorder border(s);
    int32_t* const o = &(*oldHeight)[0][0];
    const int32_t corner = o[1 * G + 51];
    stepCells<true>(o, &(*newHeight)[0][0], s);
    copyBorders(o, corner);
    std::swap(oldHeight, newHeight);
    border.restoreRead(s);
    laterSmoothingPasses(s, border);
}

void dmFlotte::_new_Flot() {
    int32_t* const o = &(*oldHeight)[0][0];
    const int32_t corner = o[1 * G + 51];
    stepCells<false>(o, &(*newHeight)[0][0], nullptr);
    copyBorders(o, corner);
    // Now the newer state is the one just computed.
    std::swap(oldHeight, newHeight);
}

void dmFlotte::_Lisse_Flot() {
    int16_t* const s = &smoothHeight[0][0];
    const SmoothBorder border(s);
    firstSmoothingPass(&(*oldHeight)[0][0], s);
    border.restoreRead(s);
    laterSmoothingPasses(s, border);
}
