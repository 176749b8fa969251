// The surface mesh: fixed positions and base texture coordinates, and the per-frame heights,
// slopes, normals and the two drawn texture-coordinate sets.
//
// Single precision throughout, each product rounded before it is added, sums in the order
// written. Heights and slopes are computed as flat loops over float planes on the stack, which
// the compiler vectorises. The rest runs row by row on four elements at a time: neighbour sums,
// normals and texture coordinates are formed in vector registers and written into the member
// arrays (three or two floats per element) with the elements interleaved by vector shuffles.
#include "SurfaceGeometry.h"
#include "dmFlotte.h"

#include <cmath>
#include <cstring>

namespace {

constexpr int N = dmFlotte::kMesh; // 50
constexpr int G = dmFlotte::kGrid; // 52
// Planes have the height grid's row length, so that plane element k is fed by smoothHeight
// element k + G + 1. Columns 50 and 51 of a plane are padding: computed, never used.
constexpr int W = G;
constexpr int kPlane = N * W;

using v4f = float __attribute__((vector_size(16)));

inline v4f load4(const float* p) {
    v4f v;
    std::memcpy(&v, p, sizeof v);
    return v;
}
inline void store4(float* p, v4f v) {
    std::memcpy(p, &v, sizeof v);
}
inline void storeLow2(float* p, v4f v) {
    std::memcpy(p, &v, 2 * sizeof(float));
}
inline void storeHigh2(float* p, v4f v) {
    float lanes[4];
    std::memcpy(lanes, &v, sizeof lanes);
    std::memcpy(p, lanes + 2, 2 * sizeof(float));
}
inline v4f splat(float x) {
    return v4f{x, x, x, x};
}
inline v4f sqrt4(v4f q) {
#if defined(__wasm_simd128__)
    // WebAssembly has the four-lane square root as one instruction (correctly rounded, as
    // each lane's own); the lane loop would be compiled lane by lane there.
    return __builtin_wasm_sqrt_f32x4(q);
#else
    v4f r;
    for (int i = 0; i < 4; ++i)
        r[i] = std::sqrt(q[i]);
    return r;
#endif
}
inline v4f pairsLow(v4f x, v4f y) {
    return __builtin_shufflevector(x, y, 0, 4, 1, 5);
}
inline v4f pairsHigh(v4f x, v4f y) {
    return __builtin_shufflevector(x, y, 2, 6, 3, 7);
}

// x and y of four consecutive elements of three floats; the third floats are left alone.
inline void storeXY(float* p, v4f x, v4f y) {
    const v4f xy01 = pairsLow(x, y);
    const v4f xy23 = pairsHigh(x, y);
    storeLow2(p, xy01);
    storeHigh2(p + 3, xy01);
    storeLow2(p + 6, xy23);
    storeHigh2(p + 9, xy23);
}

// One row of the mesh: the planes that feed it and the member rows it fills.
struct MeshRow {
    const float* z;
    const float* sx;
    const float* sy;
    float* pos;
    float* slope;
    float* slopeSum;
    float* normal;
    float* shifted;
    float* tex;
    const float* base;
};

// Where a group of columns lies in its row: at the start (column 0 is a border column), inside,
// or at the end, where only columns 48 and 49 remain (49 is a border column).
enum class Edge { first, inside, last };

// The elements of one group from column c on: four, or the last two of the row. The lanes are
// always computed four wide; the planes' padding columns feed the unused lanes of the last group.
// Inner rows sum the four neighbour slopes, except in the border columns; the border rows take
// the element's own slope and leave the sums to the row copies at the end.
template <bool kInnerRow, Edge kEdge> inline void buildGroup(const MeshRow& m, int c) {
    constexpr bool kAll = kEdge != Edge::last;
    const float* const sxp = m.sx + c;
    const float* const syp = m.sy + c;
    const v4f sx = load4(sxp);
    const v4f sy = load4(syp);
    const v4f z = load4(m.z + c);
    float* const pos = m.pos + 3 * c + 2;
    pos[0] = z[0];
    pos[3] = z[1];
    if constexpr (kAll) {
        pos[6] = z[2];
        pos[9] = z[3];
        storeXY(m.slope + 3 * c, sx, sy);
    } else {
        const v4f xy01 = pairsLow(sx, sy);
        storeLow2(m.slope + 3 * c, xy01);
        storeHigh2(m.slope + 3 * c + 3, xy01);
    }

    v4f gx = sx;
    v4f gy = sy;
    if constexpr (kInnerRow) {
        gx = ((load4(sxp - W) + load4(sxp + W)) + load4(sxp - 1)) + load4(sxp + 1);
        gy = ((load4(syp - W) + load4(syp + W)) + load4(syp - 1)) + load4(syp + 1);
        if constexpr (kEdge == Edge::first) {
            gx = __builtin_shufflevector(gx, sx, 4, 1, 2, 3);
            gy = __builtin_shufflevector(gy, sy, 4, 1, 2, 3);
        } else if constexpr (kEdge == Edge::last) {
            gx = __builtin_shufflevector(gx, sx, 0, 5, 2, 3);
            gy = __builtin_shufflevector(gy, sy, 0, 5, 2, 3);
        }
        if constexpr (kAll) {
            storeXY(m.slopeSum + 3 * c, gx, gy);
        } else {
            const v4f xy01 = pairsLow(gx, gy);
            storeLow2(m.slopeSum + 3 * c, xy01);
            storeHigh2(m.slopeSum + 3 * c + 3, xy01);
        }
    }

    // Normals: the vertical part of every vector is 0.04.
    const v4f len = sqrt4((gy * gy + gx * gx) + splat(0.0016f));
    const v4f nx = gx / len;
    const v4f ny = gy / len;
    const v4f nz = splat(0.04f) / len;
    const v4f n01 = pairsLow(nx, ny);
    float* const n = m.normal + 3 * c;
    storeLow2(n, n01);
    n[2] = nz[0];
    storeHigh2(n + 3, n01);
    n[5] = nz[1];
    const float* const base = m.base + 2 * c;
    float* const shifted = m.shifted + 2 * c;
    float* const tex = m.tex + 2 * c;
    store4(shifted, load4(base) + n01 * splat(0.05f));
    store4(tex, splat(0.5f) + n01 * splat(0.45f));
    if constexpr (kAll) {
        const v4f n23 = pairsHigh(nx, ny);
        storeLow2(n + 6, n23);
        n[8] = nz[2];
        storeHigh2(n + 9, n23);
        n[11] = nz[3];
        store4(shifted + 4, load4(base + 4) + n23 * splat(0.05f));
        store4(tex + 4, splat(0.5f) + n23 * splat(0.45f));
    }
}

// A whole row: twelve groups of four, then columns 48 and 49.
template <bool kInnerRow> void buildRow(const MeshRow& m) {
    buildGroup<kInnerRow, Edge::first>(m, 0);
#pragma GCC unroll 11
    for (int c = 4; c < N - 2; c += 4) {
        buildGroup<kInnerRow, Edge::inside>(m, c);
    }
    buildGroup<kInnerRow, Edge::last>(m, N - 2);
}

} // namespace

void dmFlotte::build() {
    _build_Flot();
}

void dmFlotte::_prebuild_Flot() {
    using surface_geometry::kColumnsPerUnit;
    using surface_geometry::kMeshOrigin;
    using surface_geometry::kRowsPerUnit;
    for (int i = 0; i < N; ++i) {
        for (int j = 0; j < N; ++j) {
            vertexPos[i][j].x = static_cast<float>(i - kMeshOrigin) / kRowsPerUnit;
            vertexPos[i][j].y = static_cast<float>(j - kMeshOrigin) / kColumnsPerUnit;
            gridTexCoord[i][j].s = static_cast<float>(i) * 0.020408163f;
            gridTexCoord[i][j].t = static_cast<float>(j) * 0.020408163f;
        }
    }
    for (int i = 0; i < N; ++i) {
        for (int j = 0; j < N; ++j) {
            slope[i][j].z = 0.01f;
        }
    }
}

void dmFlotte::_build_Flot() {
    alignas(16) float z[kPlane];
    alignas(16) float sx[kPlane];
    alignas(16) float sy[kPlane];

    // 1. Heights: only crests are shown. A negative height gives a negative quotient, so it is
    // the same to clamp the integer first; zero gives +0 either way.
    const int16_t* const heights = &smoothHeight[1][1];
    for (int k = 0; k < kPlane; ++k) {
        const int16_t h = heights[k];
        z[k] = static_cast<float>(static_cast<uint16_t>(h > 0 ? h : 0)) / 100.0f;
    }

    // 2. Slopes towards the next row and column, difference first, for rows and columns 0..48.
    // 3. Column 49 repeats column 48 and row 49 repeats row 48.
    for (int k = 0; k < (N - 1) * W; ++k) {
        sx[k] = (z[k] - z[k + W]) * 0.1f;
        sy[k] = (z[k] - z[k + 1]) * 0.1f;
    }
    for (int r = 0; r < N - 1; ++r) {
        sx[r * W + N - 1] = sx[r * W + N - 2];
        sy[r * W + N - 1] = sy[r * W + N - 2];
    }
    std::memcpy(&sx[(N - 1) * W], &sx[(N - 2) * W], W * sizeof(float));
    std::memcpy(&sy[(N - 1) * W], &sy[(N - 2) * W], W * sizeof(float));

    // 4. to 7., row by row.
    for (int r = 0; r < N; ++r) {
        const int k = r * W;
        const MeshRow m{&z[k],
                        &sx[k],
                        &sy[k],
                        &vertexPos[r][0].x,
                        &slope[r][0].x,
                        &slopeSum[r][0].x,
                        &normal[r][0].x,
                        &shiftedTexCoord[r][0].s,
                        &normalTexCoord[r][0].s,
                        &gridTexCoord[r][0].s};
        if (r == 0 || r == N - 1) {
            buildRow<false>(m);
        } else {
            buildRow<true>(m);
        }
    }

    // Row 48 of the slopes is copied whole into row 49, third components included (the row loop
    // wrote the same x and y there already); then rows 0 and 49 of the sums are copied whole
    // from the slopes.
    std::memcpy(slope[N - 1], slope[N - 2], N * sizeof(dmVec3));
    std::memcpy(slopeSum[0], slope[0], N * sizeof(dmVec3));
    std::memcpy(slopeSum[N - 1], slope[N - 1], N * sizeof(dmVec3));
}
