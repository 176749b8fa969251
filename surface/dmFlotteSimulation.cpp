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

namespace {

constexpr int G = dmFlotte::kGrid; // 52
constexpr int kLast = G - 2;       // 50, the last interior row and column

inline int32_t wrapAdd(int32_t a, int32_t b) {
    return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b));
}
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
    _new_Flot();
    _Lisse_Flot();
}

void dmFlotte::_new_Flot() {
    int32_t* __restrict o = &(*oldHeight)[0][0];
    const int32_t* __restrict n = &(*newHeight)[0][0];

    // The corner [51][51] must end up with what [1][51] holds now (see the row copy below), but the
    // flat pass rewrites [1][51]; keep it.
    const int32_t corner = o[1 * G + 51];

    // One flat pass from [1][1] to [50][50]. It also computes the border cells [r][51] and
    // [r+1][0] that lie between the rows; the column copies below overwrite every one of them,
    // and [1][51] is put back first. Reads stay inside the array: [0][1] .. [51][50].
    constexpr int kBegin = 1 * G + 1;
    constexpr int kEnd = kLast * G + kLast + 1;
    for (int k = kBegin; k < kEnd; ++k) {
        const uint32_t s = static_cast<uint32_t>(n[k - G]) + static_cast<uint32_t>(n[k + G]) +
                           static_cast<uint32_t>(n[k - 1]) + static_cast<uint32_t>(n[k + 1]);
        const int32_t v = wrapSub(static_cast<int32_t>(s) >> 1, o[k]);
        o[k] = wrapSub(v, v >> 4);
    }
    o[1 * G + 51] = corner;

    // Row 1 into rows 0 and 51 (row 1, not row 50), whole rows; then column 1 into both border
    // columns for rows 0..50. Row 51 is left out, so [51][51] keeps the old [1][51].
    std::memcpy(&o[0], &o[1 * G], G * sizeof(int32_t));
    std::memcpy(&o[51 * G], &o[1 * G], G * sizeof(int32_t));
    for (int r = 0; r <= kLast; ++r) {
        o[r * G + 0] = o[r * G + 1];
        o[r * G + 51] = o[r * G + 1];
    }

    HeightGrid* const t = oldHeight;
    oldHeight = newHeight;
    newHeight = t;
}

void dmFlotte::_Lisse_Flot() {
    const int32_t* __restrict f = &(*oldHeight)[0][0];
    int16_t* __restrict s = &smoothHeight[0][0];

    // The passes run flat from [1][1] to [50][50] and so also compute the border cells [r][51]
    // and [r+1][0] between the rows. Those cells are never written by the smoothing: column 51
    // is read by the next pass and column 0 by nobody. Keep them and put them back after every
    // pass.
    int16_t right[G];
    int16_t left[G];
    for (int r = 0; r < G; ++r) {
        right[r] = s[r * G + 51];
        left[r] = s[r * G + 0];
    }
    auto restoreBorder = [&] {
        for (int r = 1; r <= kLast; ++r) {
            s[r * G + 51] = right[r];
            s[r * G + 0] = left[r];
        }
    };

    constexpr int kBegin = 1 * G + 1;
    constexpr int kEnd = kLast * G + kLast + 1;

    // First pass from the 32-bit state; the low 16 bits are kept.
    for (int k = kBegin; k < kEnd; ++k) {
        const uint32_t sum =
            3u * static_cast<uint32_t>(f[k]) + 2u * static_cast<uint32_t>(f[k + G]) +
            2u * static_cast<uint32_t>(f[k + 1]) + static_cast<uint32_t>(f[k + G + 1]);
        s[k] = static_cast<int16_t>(static_cast<int32_t>(sum) >> 3);
    }
    restoreBorder();

    // Three passes in place. A cell reads only cells below it or to its right, which the
    // ascending order has not rewritten yet, so each pass equals a simultaneous update. The
    // weights sum to 8: the result stays in the 16-bit range.
    for (int pass = 0; pass < 3; ++pass) {
        for (int k = kBegin; k < kEnd; ++k) {
            const int32_t sum = 3 * s[k] + 2 * s[k + G] + 2 * s[k + 1] + s[k + G + 1];
            s[k] = static_cast<int16_t>(sum >> 3);
        }
        restoreBorder();
    }
}
