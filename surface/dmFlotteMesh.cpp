// The surface mesh: fixed positions and base texture coordinates, and the per-frame heights,
// slopes, normals and the two drawn texture-coordinate sets.
//
// Single precision throughout, each product rounded before it is added, sums in the order
// written. The per-frame work runs on plain float planes on the stack so that the compiler can
// vectorise it; the member arrays (three or two floats per element) are filled from them.
#include "dmFlotte.h"

#include <cmath>
#include <cstring>

namespace {

constexpr int N = dmFlotte::kMesh; // 50

} // namespace

void dmFlotte::build() {
    _build_Flot();
}

void dmFlotte::_prebuild_Flot() {
    for (int i = 0; i < N; ++i) {
        for (int j = 0; j < N; ++j) {
            vertexPos[i][j].x = static_cast<float>(i - 23) / 6.5f;
            vertexPos[i][j].y = static_cast<float>(j - 23) / 7.5f;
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
    // Planes of the block, N x N, row after row.
    float z[N][N];
    float sx[N][N];
    float sy[N][N];
    float gx[N][N];
    float gy[N][N];
    float nx[N][N];
    float ny[N][N];
    float nz[N][N];

    // 1. Heights: only crests are shown.
    for (int i = 0; i < N; ++i) {
        for (int j = 0; j < N; ++j) {
            const float h = static_cast<float>(smoothHeight[i + 1][j + 1]) / 100.0f;
            z[i][j] = h < 0.0f ? 0.0f : h;
        }
    }
    for (int i = 0; i < N; ++i) {
        for (int j = 0; j < N; ++j) {
            vertexPos[i][j].z = z[i][j];
        }
    }

    // 2. Slopes towards the next row and column, difference first. 3. The last row repeats row
    // N-2 and the last column repeats column N-2.
    for (int r = 0; r < N - 1; ++r) {
        for (int c = 0; c < N - 1; ++c) {
            sx[r][c] = (z[r][c] - z[r + 1][c]) * 0.1f;
            sy[r][c] = (z[r][c] - z[r][c + 1]) * 0.1f;
        }
        sx[r][N - 1] = sx[r][N - 2];
        sy[r][N - 1] = sy[r][N - 2];
    }
    std::memcpy(sx[N - 1], sx[N - 2], sizeof sx[0]);
    std::memcpy(sy[N - 1], sy[N - 2], sizeof sy[0]);
    for (int r = 0; r < N - 1; ++r) {
        for (int c = 0; c < N - 1; ++c) {
            slope[r][c].x = sx[r][c];
            slope[r][c].y = sy[r][c];
        }
    }
    // Row N-2 is copied whole (its last element too, whatever it holds), then the last column.
    std::memcpy(slope[N - 1], slope[N - 2], N * sizeof(dmVec3));
    for (int r = 0; r < N; ++r) {
        slope[r][N - 1].x = slope[r][N - 2].x;
        slope[r][N - 1].y = slope[r][N - 2].y;
    }

    // 4. Four-neighbour sums inside; 5. on the border, the element's own slope.
    for (int r = 1; r < N - 1; ++r) {
        for (int c = 1; c < N - 1; ++c) {
            gx[r][c] = ((sx[r - 1][c] + sx[r + 1][c]) + sx[r][c - 1]) + sx[r][c + 1];
            gy[r][c] = ((sy[r - 1][c] + sy[r + 1][c]) + sy[r][c - 1]) + sy[r][c + 1];
        }
        gx[r][0] = sx[r][0];
        gy[r][0] = sy[r][0];
        gx[r][N - 1] = sx[r][N - 1];
        gy[r][N - 1] = sy[r][N - 1];
    }
    std::memcpy(gx[0], sx[0], sizeof gx[0]);
    std::memcpy(gy[0], sy[0], sizeof gy[0]);
    std::memcpy(gx[N - 1], sx[N - 1], sizeof gx[0]);
    std::memcpy(gy[N - 1], sy[N - 1], sizeof gy[0]);
    for (int r = 0; r < N; ++r) {
        for (int c = 0; c < N; ++c) {
            slopeSum[r][c].x = gx[r][c];
            slopeSum[r][c].y = gy[r][c];
        }
    }
    // The whole-row copies of the border take the third component along.
    for (int c = 0; c < N; ++c) {
        slopeSum[0][c].z = slope[0][c].z;
        slopeSum[N - 1][c].z = slope[N - 1][c].z;
    }

    // 6. Normals; the vertical part of every vector is 0.04.
    for (int r = 0; r < N; ++r) {
        for (int c = 0; c < N; ++c) {
            const float x = gx[r][c];
            const float y = gy[r][c];
            const float len = std::sqrt((y * y + x * x) + 0.0016f);
            nx[r][c] = x / len;
            ny[r][c] = y / len;
            nz[r][c] = 0.04f / len;
        }
    }
    for (int r = 0; r < N; ++r) {
        for (int c = 0; c < N; ++c) {
            normal[r][c].x = nx[r][c];
            normal[r][c].y = ny[r][c];
            normal[r][c].z = nz[r][c];
            shiftedTexCoord[r][c].s = gridTexCoord[r][c].s + nx[r][c] * 0.05f;
            shiftedTexCoord[r][c].t = gridTexCoord[r][c].t + ny[r][c] * 0.05f;
        }
    }

    // 7. Second texture coordinates.
    for (int r = 0; r < N; ++r) {
        for (int c = 0; c < N; ++c) {
            normalTexCoord[r][c].s = 0.5f + nx[r][c] * 0.45f;
            normalTexCoord[r][c].t = 0.5f + ny[r][c] * 0.45f;
        }
    }
}
