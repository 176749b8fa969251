// A literal, loop-by-loop transcription of the water surface's step, smoothing and mesh, working
// on the public members of a second object. The object's own code is organised for speed (flat
// passes over the rows, planes on the stack, narrow lanes when the heights allow it); comparing
// it with this plain version on random states catches border, order and narrowing mistakes that
// the hand-computed cases cannot reach.
#pragma once

#include "dmFlotte.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <utility>

namespace literal {

// Keeps the low 32 bits of v and reads them as a signed value, the way a 32-bit sum wraps. For
// example, 2^31 becomes -2^31.
inline int32_t wrap(int64_t v) {
    return static_cast<int32_t>(static_cast<uint32_t>(v));
}

inline void step(dmFlotte& f) {
    auto& o = *f.oldHeight;
    const auto& n = *f.newHeight;
    for (int r = 1; r <= 50; ++r) {
        for (int c = 1; c <= 50; ++c) {
            // The four-neighbour sum is taken in 64 bits and only then wrapped, so each step of
            // the overflow happens in a known place.
            const int64_t s = int64_t{n[r - 1][c]} + n[r + 1][c] + n[r][c - 1] + n[r][c + 1];
            // Half the wrapped neighbour sum minus the element's older height. For example,
            // neighbours of 10 each and an old height of 4 give 40 >> 1 = 20, minus 4, so 16.
            int32_t v = wrap(int64_t{wrap(s) >> 1} - o[r][c]);
            // Damping subtracts v >> 4, which rounds toward minus infinity. In the example above,
            // 16 - 1 = 15. For v = -1, -1 >> 4 is -1, so the result is 0.
            v = wrap(int64_t{v} - (v >> 4));
            o[r][c] = v;
        }
    }
    // Both border rows are copied from row 1, across all 52 columns, including the border columns.
    for (int c = 0; c < 52; ++c)
        o[0][c] = o[1][c];
    for (int c = 0; c < 52; ++c)
        o[51][c] = o[1][c];
    // The border columns of rows 0 to 50 are copied from column 1. Row 51 already holds row 1's
    // values from the loop above.
    for (int r = 0; r <= 50; ++r) {
        o[r][0] = o[r][1];
        o[r][51] = o[r][1];
    }
    // The array just written becomes newHeight for the next step, and the array step read its
    // neighbours from becomes oldHeight.
    std::swap(f.oldHeight, f.newHeight);
}

// Called after step's swap, so *oldHeight is the array step read its neighbours from, not the one
// it just wrote.
inline void smooth(dmFlotte& f) {
    const auto& F = *f.oldHeight;
    auto& S = f.smoothHeight;
    for (int r = 1; r <= 50; ++r) {
        for (int c = 1; c <= 50; ++c) {
            // The weights 3, 2, 2 and 1 add up to 8, so >> 3 gives a weighted mean of the element,
            // the element below, the element to the right and the diagonal one.
            const int64_t sum = 3 * int64_t{F[r][c]} + 2 * int64_t{F[r + 1][c]} +
                                2 * int64_t{F[r][c + 1]} + F[r + 1][c + 1];
            S[r][c] = static_cast<int16_t>(wrap(sum) >> 3);
        }
    }
    // The three further passes work in place in row order. Each element reads the row below and
    // the column to the right, which this pass has not yet rewritten. Row 51 and column 51 are
    // never written.
    for (int pass = 0; pass < 3; ++pass) {
        for (int r = 1; r <= 50; ++r) {
            for (int c = 1; c <= 50; ++c) {
                // The int16 values are promoted to int, and at most 8 * 32767 in magnitude, so the
                // sum cannot overflow.
                const int32_t sum =
                    3 * S[r][c] + 2 * S[r + 1][c] + 2 * S[r][c + 1] + S[r + 1][c + 1];
                S[r][c] = static_cast<int16_t>(sum >> 3);
            }
        }
    }
}

inline void update(dmFlotte& f) {
    // The phase advances by 2 and wraps at 1024, for example 1022 becomes 0. It is updated before
    // step and smooth run.
    f.wavePhase = (f.wavePhase + 2) & 1023;
    step(f);
    smooth(f);
}

inline void build(dmFlotte& f) {
    constexpr int N = 50;
    auto z = [&](int r, int c) { return f.vertexPos[r][c].z; };
    for (int i = 0; i < N; ++i) {
        for (int j = 0; j < N; ++j) {
            // Mesh element (i, j) takes the smoothed height at (i + 1, j + 1), divided by 100.
            // Negative heights become 0, so troughs are drawn flat.
            float h = static_cast<float>(f.smoothHeight[i + 1][j + 1]) / 100.0f;
            if (h < 0) h = 0;
            f.vertexPos[i][j].z = h;
        }
    }
    for (int r = 0; r < N - 1; ++r) {
        for (int c = 0; c < N - 1; ++c) {
            // Only rows and columns 0 to 48 are computed, so the height of element (49, 49) enters
            // no slope.
            f.slope[r][c].x = (z(r, c) - z(r + 1, c)) * 0.1f;
            f.slope[r][c].y = (z(r, c) - z(r, c + 1)) * 0.1f;
        }
    }
    // The last row copies row 48 whole, including z. The last column copies only x and y.
    for (int c = 0; c < N; ++c)
        f.slope[N - 1][c] = f.slope[N - 2][c];
    for (int r = 0; r < N; ++r) {
        f.slope[r][N - 1].x = f.slope[r][N - 2].x;
        f.slope[r][N - 1].y = f.slope[r][N - 2].y;
    }
    // The interior sums add the four neighbours in this fixed order, so the fast version has to
    // match bit for bit.
    for (int r = 1; r < N - 1; ++r) {
        for (int c = 1; c < N - 1; ++c) {
            f.slopeSum[r][c].x =
                ((f.slope[r - 1][c].x + f.slope[r + 1][c].x) + f.slope[r][c - 1].x) +
                f.slope[r][c + 1].x;
            f.slopeSum[r][c].y =
                ((f.slope[r - 1][c].y + f.slope[r + 1][c].y) + f.slope[r][c - 1].y) +
                f.slope[r][c + 1].y;
        }
    }
    // The border columns take the element's own slope, x and y only. The border rows then copy the
    // slope whole, corners included.
    for (int r = 0; r < N; ++r) {
        f.slopeSum[r][0].x = f.slope[r][0].x;
        f.slopeSum[r][0].y = f.slope[r][0].y;
        f.slopeSum[r][N - 1].x = f.slope[r][N - 1].x;
        f.slopeSum[r][N - 1].y = f.slope[r][N - 1].y;
    }
    for (int c = 0; c < N; ++c) {
        f.slopeSum[0][c] = f.slope[0][c];
        f.slopeSum[N - 1][c] = f.slope[N - 1][c];
    }
    for (int r = 0; r < N; ++r) {
        for (int c = 0; c < N; ++c) {
            const float sx = f.slopeSum[r][c].x;
            const float sy = f.slopeSum[r][c].y;
            // 0.0016 is 0.04 squared, so a zero sum gives len = 0.04 and the normal (0, 0, 1).
            const float len = sqrtf((sy * sy + sx * sx) + 0.0016f);
            f.normal[r][c].x = sx / len;
            f.normal[r][c].y = sy / len;
            f.normal[r][c].z = 0.04f / len;
            f.shiftedTexCoord[r][c].s = f.gridTexCoord[r][c].s + f.normal[r][c].x * 0.05f;
            f.shiftedTexCoord[r][c].t = f.gridTexCoord[r][c].t + f.normal[r][c].y * 0.05f;
        }
    }
    for (int r = 0; r < N; ++r) {
        for (int c = 0; c < N; ++c) {
            // Maps the normal's x and y, which lie within -1 to 1, into 0.05 to 0.95, centred on
            // 0.5.
            f.normalTexCoord[r][c].s = 0.5f + f.normal[r][c].x * 0.45f;
            f.normalTexCoord[r][c].t = 0.5f + f.normal[r][c].y * 0.45f;
        }
    }
}

} // namespace literal
